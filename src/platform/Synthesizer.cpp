#include "platform/Synthesizer.h"

#include <QFile>
#include <QFileInfo>

#include <malloc.h>

#include <stdexcept>
#include <utility>

namespace {

template <typename T> std::unique_ptr<T, void (*)(T*)> Own(T* object, void (*destroy)(T*)) {
    return std::unique_ptr<T, void (*)(T*)>(object, destroy);
}

// FluidSynth's own choice of audio driver first, then the usual ones of a Linux desktop.
QByteArrayList DriverChoices(const FluidSynthApi& api, fluid_settings_t* settings) {
    QByteArrayList names;
    char* chosen = nullptr;
    if (api.fluid_settings_dupstr(settings, "audio.driver", &chosen) == FLUID_OK && chosen)
        names << chosen;
    api.fluid_free(chosen);
    for (const char* name : {"pulseaudio", "alsa"})
        if (!names.contains(name))
            names << name;
    return names;
}

// General MIDI's controllers as a new channel has them, which "reset all controllers" leaves.
struct Controller {
    int number;
    int value;
};
constexpr Controller kDefaultControllers[] = {
    {0, 0},     // bank select
    {7, 100},   // volume
    {8, 64},    // balance
    {10, 64},   // pan
    {91, 0},    // reverb send
    {93, 0},    // chorus send
    {101, 0},   // registered parameter 0, the pitch bend's range:
    {100, 0},   //
    {6, 2},     // two semitones,
    {38, 0},    //
    {101, 127}, // then no parameter chosen
    {100, 127},
};
constexpr int kResetAllControllers = 121;

} // namespace

Synthesizer::Synthesizer(Output output, const QString& soundFontPath, const char* library)
    : m_output(output)
    , m_soundFontPath(soundFontPath)
    , m_library(library) {}

// The audio thread ends first, then the objects go in the reverse order of their making.
Synthesizer::~Synthesizer() {
    m_driver.reset();
    m_synth.reset();
    m_settings.reset();
}

Synthesizer::Failure Synthesizer::Start(User user) {
    {
        std::unique_lock lock(m_claimLock);
        m_claimEnded.wait(lock, [this] { return !m_claimed; });
        m_claimed = true;
    }
    return StartClaimed(user);
}

Synthesizer::Failure Synthesizer::TryStart(User user, std::function<void()> whenFree) {
    {
        const std::lock_guard lock(m_claimLock);
        if (m_claimed) {
            m_whenFree = std::move(whenFree);
            return Failure::Busy;
        }
        m_claimed = true;
    }
    return StartClaimed(user);
}

void Synthesizer::ForgetWhenFree() {
    const std::lock_guard lock(m_claimLock);
    m_whenFree = nullptr;
}

Synthesizer::Failure Synthesizer::StartClaimed(User user) {
    Failure failure = LoadLibrary();
    if (failure == Failure::None) {
        m_needsOutput[int(user)] = true;
        failure = OpenOutput();
    }
    if (failure == Failure::None)
        failure = LoadSoundFont();
    if (failure != Failure::None) {
        m_needsOutput[int(user)] = false;
        CloseOutputUnlessNeeded();
    }
    EndClaim();
    return failure;
}

void Synthesizer::Release(User user) {
    {
        const std::lock_guard lock(m_claimLock);
        m_needsOutput[int(user)] = false;
        if (m_claimed) {
            m_releasedMeanwhile = true;
            return;
        }
        m_claimed = true;
    }
    CloseOutputUnlessNeeded();
    EndClaim();
}

// A release that came during the claim closes the output now, as it would have itself. The
// waiting TryStart is told with the lock held, so that ForgetWhenFree can rely on its return.
void Synthesizer::EndClaim() {
    std::unique_lock lock(m_claimLock);
    while (std::exchange(m_releasedMeanwhile, false)) {
        lock.unlock();
        CloseOutputUnlessNeeded();
        lock.lock();
    }
    m_claimed = false;
    if (auto whenFree = std::exchange(m_whenFree, nullptr))
        whenFree();
    lock.unlock();
    m_claimEnded.notify_all();
}

// FluidSynth and its settings are made at the first start and kept.
Synthesizer::Failure Synthesizer::LoadLibrary() {
    if (m_settings)
        return Failure::None;
    const FluidSynthApi* api = LoadFluidSynth(m_library);
    if (!api)
        return Failure::NoLibrary;
    auto settings = Own(api->new_fluid_settings(), api->delete_fluid_settings);
    if (!settings)
        return Failure::SynthFailed;
    fluid_settings_t* s = settings.get();
    api->fluid_settings_setnum(s, "synth.sample-rate", SampleRate);
    api->fluid_settings_setint(s, "synth.midi-channels", Channels);
    // The shipped tracks sound at most 42 voices at once and a sound 16: FluidSynth's 256 would
    // hold 2 MB more, 96 a third of a megabyte.
    api->fluid_settings_setint(s, "synth.polyphony", Polyphony);
    // Only the samples of the instruments that channels use are in memory, not the whole font.
    api->fluid_settings_setint(s, "synth.dynamic-sample-loading", 1);
    api->fluid_settings_setint(s, "audio.period-size", PeriodFrames);
    api->fluid_settings_setint(s, "audio.periods", Periods);
    // The music's player is timed by the sound rendered, not by a timer thread of its own: its
    // ticks then come under the render lock, and offline rendering moves it on. It resets no
    // channel at a track's end: that would cut the sounds off too.
    api->fluid_settings_setstr(s, "player.timing-source", "sample");
    api->fluid_settings_setint(s, "player.reset-synth", 0);
    m_drivers = DriverChoices(*api, s);
    m_api = api;
    m_settings = std::move(settings);
    return Failure::None;
}

// The audio output is opened once and kept while a user needs it; offline output has none. It
// renders silence until the synthesizer is there.
Synthesizer::Failure Synthesizer::OpenOutput() {
    if (m_output == Output::Offline || m_driver)
        return Failure::None;
    for (const QByteArray& name : std::as_const(m_drivers)) {
        m_api->fluid_settings_setstr(m_settings.get(), "audio.driver", name.constData());
        m_driver = Own(m_api->new_fluid_audio_driver2(m_settings.get(), &Synthesizer::Render, this),
                       m_api->delete_fluid_audio_driver);
        if (m_driver)
            return Failure::None;
    }
    return Failure::NoAudioOutput;
}

void Synthesizer::CloseOutputUnlessNeeded() {
    if (!m_needsOutput[int(User::Music)] && !m_needsOutput[int(User::Sounds)])
        m_driver.reset();
}

// The synthesizer with its SoundFont is made once and kept.
Synthesizer::Failure Synthesizer::LoadSoundFont() {
    if (m_synth)
        return Failure::None;
    if (!QFileInfo(m_soundFontPath).isFile())
        return Failure::NoSoundFont;
    const QByteArray path = QFile::encodeName(m_soundFontPath);
    // Loading a file of another kind would also try it as DLS, whose reader complains on stderr.
    if (!m_api->fluid_is_soundfont(path.constData()))
        return Failure::SoundFontFailed;
    auto synth = Own(m_api->new_fluid_synth(m_settings.get()), m_api->delete_fluid_synth);
    if (!synth)
        return Failure::SynthFailed;
    const int id = m_api->fluid_synth_sfload(synth.get(), path.constData(), 1);
    // Reading the SoundFont leaves freed pieces between the ones kept: back to the system.
    malloc_trim(0);
    if (id == FLUID_FAILED)
        return Failure::SoundFontFailed;
    const auto lock = LockForCommand();
    m_synth = std::move(synth);
    m_soundFontId = id;
    m_ready = true;
    return Failure::None;
}

void Synthesizer::ResetMusicChannels() {
    if (!m_ready)
        return;
    fluid_synth_t* synth = m_synth.get();
    for (int channel = 0; channel < MusicChannels; ++channel) {
        m_api->fluid_synth_all_sounds_off(synth, channel);
        m_api->fluid_synth_cc(synth, channel, kResetAllControllers, 0);
        for (const Controller& controller : kDefaultControllers)
            m_api->fluid_synth_cc(synth, channel, controller.number, controller.value);
        m_api->fluid_synth_program_change(synth, channel, 0);
    }
}

std::unique_lock<std::mutex> Synthesizer::LockForCommand() {
    ++m_commandsWaiting;
    std::unique_lock lock(m_render);
    --m_commandsWaiting;
    return lock;
}

void Synthesizer::SetAfterRender(std::function<void()> afterRender) {
    m_afterRender = std::move(afterRender);
}

template <typename Write> void Synthesizer::RenderLocked(Write write) {
    const std::lock_guard lock(m_render);
    write();
    if (m_afterRender)
        m_afterRender();
}

void Synthesizer::RenderOffline(int frames, float* samples) {
    if (m_output != Output::Offline)
        throw std::logic_error("RenderOffline needs a synthesizer with offline output");
    if (m_ready && frames > 0)
        RenderLocked([&] {
            m_api->fluid_synth_write_float(m_synth.get(), frames, samples, 0, 2, samples, 1, 2);
        });
}

// Called on the audio driver's thread for each buffer of sound.
// The driver clears the buffers before, and the synthesizer adds its sound to them.
int Synthesizer::Render(void* data, int frames, int nfx, float* fx[], int nout, float* out[]) {
    auto* self = static_cast<Synthesizer*>(data);
    if (self->m_commandsWaiting > 0 || !self->m_ready)
        return FLUID_OK; // a buffer of silence
    int result = FLUID_OK;
    self->RenderLocked([&] {
        fluid_synth_t* synth = self->m_synth.get();
        if (nfx > 0 || nout != 2) {
            result = self->m_api->fluid_synth_process(synth, frames, nfx, fx, nout, out);
            return;
        }
        // Drivers without buffers for the effects get reverb and chorus mixed into the sound.
        float* effects[] = {out[0], out[1], out[0], out[1]};
        result = self->m_api->fluid_synth_process(synth, frames, 4, effects, nout, out);
    });
    return result;
}
