#pragma once

#include "platform/FluidSynthLibrary.h"

#include <QByteArrayList>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// The game's one FluidSynth synthesizer: one copy of the General MIDI SoundFont and one audio
// output, shared by the music and the sounds. The music has MIDI channels 0 to 15, as its
// tracks name them; the sounds have the channels from SoundChannel on, which no track's event
// and no reset of the music reaches.
//
// Each user starts the synthesizer for itself (Start) and lets the audio output go when it
// needs it no more (Release); the output closes when no user needs it, so that no audio thread
// runs with the music off and no sounds loaded. FluidSynth, the audio output and the SoundFont
// are opened in that order at the first Start, on whatever thread calls it: the output comes
// before the SoundFont, the bulk of the memory, so that on a machine without sound the
// SoundFont is never loaded. Only the samples of the instruments in use are loaded.
class Synthesizer {
public:
    // Where the sound goes: to the machine's audio output, or nowhere until RenderOffline asks
    // for it (for tests and measurements, which need no sound card).
    enum class Output { AudioDevice, Offline };
    enum class User { Music, Sounds };
    enum class Failure {
        None,
        NoLibrary,
        SynthFailed,
        NoAudioOutput,
        NoSoundFont,
        SoundFontFailed,
        Busy // another thread's start is under way (TryStart only)
    };

    static constexpr int SampleRate = 44100;
    static constexpr int MusicChannels = 16;
    static constexpr int SoundChannel = MusicChannels; // the sounds' first channel
    static constexpr int Channels = 2 * MusicChannels;
    static constexpr int Polyphony = 64; // voices sounding at once
    // Frames per period of the audio output, and periods: 2 x 256 frames are 11.6 ms of sound
    // between a note and the speaker.
    static constexpr int PeriodFrames = 256;
    static constexpr int Periods = 2;
    static constexpr const char* DefaultSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";

    Synthesizer(Output output, const QString& soundFontPath,
                const char* library = kFluidSynthLibrary);
    ~Synthesizer();
    Synthesizer(const Synthesizer&) = delete;
    Synthesizer& operator=(const Synthesizer&) = delete;

    Output OutputKind() const { return m_output; }
    QString SoundFontPath() const { return m_soundFontPath; }

    // Readies FluidSynth, the audio output for `user` (none offline) and the SoundFont, those
    // not ready yet. One start runs at a time; another waits for it. A failed start leaves the
    // output as the other user holds it.
    Failure Start(User user);
    // Start for the window's thread, which never waits: while another thread's start is under
    // way it returns Busy at once, and `whenFree` is called on that thread once it has ended
    // (one such call is kept; a later TryStart replaces it).
    Failure TryStart(User user, std::function<void()> whenFree);
    // Drops the call that a busy TryStart left; once this returns, it is not made.
    void ForgetWhenFree();
    // `user` needs the audio output no more: it closes with its thread once no user needs it.
    // The synthesizer and its SoundFont stay. Never waits for a start: one under way closes
    // the output at its end.
    void Release(User user);
    // Whether a start has made the synthesizer with its SoundFont.
    bool Ready() const { return m_ready; }

    // Once Ready: FluidSynth's functions, the synthesizer and its SoundFont's id.
    const FluidSynthApi& Api() const { return *m_api; }
    fluid_synth_t* Synth() const { return m_synth.get(); }
    int SoundFontId() const { return m_soundFontId; }

    // Puts the music's channels back as a new synthesizer has them, notes cut off, and leaves
    // the sounds' channels alone: a track's change or the music's stop.
    void ResetMusicChannels();

    // The render lock, for a command that changes what the render calls back: the audio thread
    // renders silence meanwhile rather than take the lock again at once.
    std::unique_lock<std::mutex> LockForCommand();
    // Called after each piece of sound, with the render lock held; set under LockForCommand.
    void SetAfterRender(std::function<void()> afterRender);

    // Offline output only: renders `frames` stereo frames, interleaved left and right, into
    // `samples`; silence until the synthesizer is ready.
    void RenderOffline(int frames, float* samples);

private:
    template <typename T> using FluidPtr = std::unique_ptr<T, void (*)(T*)>;

    Failure StartClaimed(User user);
    void EndClaim();
    Failure LoadLibrary();
    Failure OpenOutput();
    void CloseOutputUnlessNeeded();
    Failure LoadSoundFont();
    template <typename Write> void RenderLocked(Write write);
    static int Render(void* data, int frames, int nfx, float* fx[], int nout, float* out[]);

    const Output m_output;
    const QString m_soundFontPath;
    const char* const m_library;

    // A start, or a release's closing of the output, claims the synthesizer under this lock
    // and does its work without it; whoever finds it claimed waits, or leaves word.
    std::mutex m_claimLock;
    std::condition_variable m_claimEnded;
    bool m_claimed = false;
    bool m_releasedMeanwhile = false; // a release came during the claim
    std::function<void()> m_whenFree; // a busy TryStart's call
    std::atomic<bool> m_needsOutput[2] = {false, false};

    // Held while the synthesizer renders, which drives the music's player and its callbacks,
    // and while those are replaced: FluidSynth allows neither at the same time.
    std::mutex m_render;
    std::atomic<int> m_commandsWaiting = 0;
    std::function<void()> m_afterRender;

    const FluidSynthApi* m_api = nullptr;
    FluidPtr<fluid_settings_t> m_settings{nullptr, nullptr};
    FluidPtr<fluid_synth_t> m_synth{nullptr, nullptr};
    FluidPtr<fluid_audio_driver_t> m_driver{nullptr, nullptr};
    QByteArrayList m_drivers;
    int m_soundFontId = -1;
    std::atomic<bool> m_ready = false;
};
