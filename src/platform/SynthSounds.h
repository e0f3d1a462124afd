#pragma once

#include "platform/GameSounds.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <thread>

struct FluidSynthApi;

// The game's sounds played on a FluidSynth synthesizer of their own, beside the music's: the
// music's synthesizer is reset between tracks and switched off with the music, which would cut
// a sound short or silence it, and the sound server mixes the two outputs.
//
// Nothing is loaded until Prepare, which the window calls after its first frame; the library,
// the SoundFont and the audio output are then opened on a thread of their own. Until they are
// there, and for good where there is no sound device, Play does nothing, without a word.
class SynthSounds : public QObject, public GameSounds {
public:
    enum class Output { AudioDevice, Offline };

    SynthSounds(const QString& soundFontPath, Output output, QObject* parent = nullptr);
    ~SynthSounds() override;

    void Prepare();
    // Whether the synthesizer is ready to sound.
    bool Ready() const;
    void Play(SoundKind kind) override;

    // For measuring: renders `frames` stereo frames of the synthesizer offline into `left` and
    // `right`. Only with Output::Offline.
    void Render(int frames, float* left, float* right);

    static constexpr int SampleRate = 44100;
    // Frames per period of the audio output, and periods: 2 x 256 frames are 11.6 ms of sound
    // between a note and the speaker.
    static constexpr int PeriodFrames = 256;
    static constexpr int Periods = 2;

private:
    struct Synth;
    void Load();
    void NoteOn(int channel, int key, int velocity, int lengthMs);

    QString m_soundFontPath;
    Output m_output;
    std::unique_ptr<Synth> m_synth;
    std::thread m_loader;
    std::atomic<bool> m_ready{false};
};
