#include "platform/SynthSounds.h"

#include "platform/FluidSynthLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {

// One instrument per channel, each a General MIDI program with a short, soft attack.
enum Channel { Wood, Bells, Low, Vibes };
constexpr int kPrograms[] = {12 /* marimba */, 9 /* glockenspiel */, 13 /* xylophone */,
                             11 /* vibraphone */};

struct Note {
    Channel channel;
    int key;
    int velocity;
    int startMs; // after the first note
    int lengthMs;
};

// Each sound is a few notes: rising for good news, falling for bad.
QList<Note> NotesOf(SoundKind kind) {
    switch (kind) {
    case SoundKind::CardTurned:
        return {{Wood, 72, 90, 0, 120}};
    case SoundKind::BoardEdge:
        return {{Wood, 48, 70, 0, 80}};
    // Until it has a voice of its own, the card's knock.
    case SoundKind::NextPlayer:
        return {{Wood, 72, 90, 0, 120}};
    case SoundKind::PairFound:
        return {{Bells, 72, 90, 0, 150}, {Bells, 76, 90, 70, 150}, {Bells, 79, 100, 140, 250}};
    case SoundKind::NotAPair:
        return {{Low, 67, 80, 0, 150}, {Low, 62, 80, 110, 200}};
    case SoundKind::GameWon:
        return {{Bells, 72, 100, 0, 150},
                {Bells, 76, 100, 110, 150},
                {Bells, 79, 100, 220, 150},
                {Bells, 84, 110, 330, 400},
                {Bells, 88, 110, 440, 600}};
    case SoundKind::ClockWarning:
        return {{Vibes, 84, 90, 0, 150}, {Vibes, 84, 90, 200, 250}};
    case SoundKind::TimeUp:
        return {{Vibes, 79, 90, 0, 200},
                {Vibes, 74, 90, 180, 200},
                {Vibes, 70, 90, 360, 200},
                {Vibes, 67, 90, 540, 500}};
    }
    return {};
}

template <typename T> using FluidPtr = std::unique_ptr<T, void (*)(T*)>;

} // namespace

struct SynthSounds::Synth {
    const FluidSynthApi& api;
    FluidPtr<fluid_settings_t> settings{nullptr, nullptr};
    FluidPtr<fluid_synth_t> synth{nullptr, nullptr};
    FluidPtr<fluid_audio_driver_t> driver{nullptr, nullptr};
};

SynthSounds::SynthSounds(const QString& soundFontPath, Output output, QObject* parent)
    : QObject(parent)
    , m_soundFontPath(soundFontPath)
    , m_output(output) {}

SynthSounds::~SynthSounds() {
    if (m_loader.joinable())
        m_loader.join();
    // The output goes first, while the synthesizer it renders is whole.
    if (m_synth)
        m_synth->driver.reset();
}

void SynthSounds::Prepare() {
    if (m_loader.joinable() || m_ready)
        return;
    m_loader = std::thread([this] { Load(); });
}

bool SynthSounds::Ready() const {
    return m_ready;
}

// On the loader's thread. Whatever is missing (the library, the SoundFont, a sound device)
// leaves the sounds off.
void SynthSounds::Load() {
    const FluidSynthApi* api = LoadFluidSynth();
    if (!api || !QFileInfo(m_soundFontPath).isFile())
        return;
    const QByteArray path = QFile::encodeName(m_soundFontPath);
    if (!api->fluid_is_soundfont(path.constData()))
        return;
    auto synth = std::make_unique<Synth>(Synth{*api});
    synth->settings =
        FluidPtr<fluid_settings_t>(api->new_fluid_settings(), api->delete_fluid_settings);
    if (!synth->settings)
        return;
    fluid_settings_t* settings = synth->settings.get();
    api->fluid_settings_setnum(settings, "synth.sample-rate", SampleRate);
    api->fluid_settings_setint(settings, "audio.period-size", PeriodFrames);
    api->fluid_settings_setint(settings, "audio.periods", Periods);
    // Short sounds need no reverb or chorus, and stay light beside the music.
    api->fluid_settings_setint(settings, "synth.reverb.active", 0);
    api->fluid_settings_setint(settings, "synth.chorus.active", 0);
    synth->synth = FluidPtr<fluid_synth_t>(api->new_fluid_synth(settings), api->delete_fluid_synth);
    if (!synth->synth || api->fluid_synth_sfload(synth->synth.get(), path.constData(), 1) < 0)
        return;
    for (int channel = 0; channel < int(std::size(kPrograms)); ++channel)
        api->fluid_synth_program_change(synth->synth.get(), channel, kPrograms[channel]);
    if (m_output == Output::AudioDevice) {
        synth->driver = FluidPtr<fluid_audio_driver_t>(
            api->new_fluid_audio_driver(settings, synth->synth.get()),
            api->delete_fluid_audio_driver);
        if (!synth->driver)
            return;
    }
    m_synth = std::move(synth);
    m_ready = true;
}

void SynthSounds::Play(SoundKind kind) {
    if (!m_ready)
        return;
    for (const Note& note : NotesOf(kind)) {
        if (note.startMs == 0) {
            NoteOn(note.channel, note.key, note.velocity, note.lengthMs);
            continue;
        }
        QTimer::singleShot(note.startMs, Qt::PreciseTimer, this, [this, note] {
            NoteOn(note.channel, note.key, note.velocity, note.lengthMs);
        });
    }
}

// FluidSynth's calls are safe beside its output's thread: they wait only for its lock.
void SynthSounds::NoteOn(int channel, int key, int velocity, int lengthMs) {
    fluid_synth_t* synth = m_synth->synth.get();
    m_synth->api.fluid_synth_noteon(synth, channel, key, velocity);
    QTimer::singleShot(lengthMs, Qt::PreciseTimer, this, [this, synth, channel, key] {
        m_synth->api.fluid_synth_noteoff(synth, channel, key);
    });
}

void SynthSounds::Render(int frames, float* left, float* right) {
    if (m_ready)
        m_synth->api.fluid_synth_write_float(m_synth->synth.get(), frames, left, 0, 1, right, 0, 1);
}
