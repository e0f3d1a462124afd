#include "platform/SynthSounds.h"

#include "platform/Synthesizer.h"

#include <QList>

#include <algorithm>
#include <utility>

namespace {

// One instrument per channel, each a General MIDI program, on the sounds' own channels. Each
// has its own gain, so that the sounds' peaks stand near the music's whatever the instrument's
// own loudness in the SoundFont: in centibels taken off the instrument's attenuation (negative
// is louder, down to no attenuation at all).
enum Instrument { Wood, Bells, Xylophone, Vibes, Horn, Strings, Kalimba, InstrumentCount };
struct InstrumentSetting {
    int program;
    int attenuationCb;
};
constexpr InstrumentSetting kInstruments[InstrumentCount] = {
    {12, -150}, // marimba
    {9, -50},   // glockenspiel
    {13, -20},  // xylophone
    {11, -30},  // vibraphone
    {60, 0},    // French horn
    {48, 130},  // string ensemble
    {108, -10}, // kalimba
};

int ChannelOf(Instrument instrument) {
    return Synthesizer::SoundChannel + instrument;
}

struct Note {
    Instrument instrument;
    int key;
    int velocity;
    int startMs; // after the sound's start
    int lengthMs;
};

// Each sound is told by its instrument and its shape: a single tick for a card, rising for
// good news, falling for bad, two equal strikes for a warning; the end of a game is long.
QList<Note> NotesOf(SoundKind kind) {
    switch (kind) {
    case SoundKind::CardTurned:
        return {{Wood, 72, 127, 0, 120}, {Wood, 84, 100, 0, 120}};
    case SoundKind::BoardEdge:
        return {{Wood, 45, 127, 0, 90}, {Wood, 57, 90, 0, 90}};
    case SoundKind::PairFound:
        return {{Bells, 72, 127, 0, 150},
                {Bells, 76, 127, 70, 150},
                {Bells, 79, 127, 140, 300},
                {Bells, 84, 110, 140, 300}};
    case SoundKind::NotAPair:
        return {{Xylophone, 67, 120, 0, 150}, {Xylophone, 62, 120, 130, 250}};
    case SoundKind::ClockWarning:
        return {{Vibes, 84, 127, 0, 150}, {Vibes, 84, 127, 220, 250}};
    case SoundKind::NextPlayer:
        return {{Kalimba, 67, 127, 0, 140}, {Kalimba, 74, 127, 160, 260}};
    case SoundKind::GameWon:
        return {{Bells, 72, 120, 0, 150},      {Bells, 76, 120, 120, 150},
                {Bells, 79, 120, 240, 150},    {Bells, 84, 127, 360, 600},
                {Strings, 60, 110, 360, 1400}, {Strings, 64, 110, 360, 1400},
                {Strings, 67, 110, 360, 1400}, {Strings, 72, 110, 360, 1400}};
    case SoundKind::TimeUp:
        return {{Horn, 67, 120, 0, 350},
                {Horn, 64, 120, 400, 350},
                {Horn, 60, 120, 800, 350},
                {Horn, 55, 127, 1200, 1000}};
    }
    return {};
}

} // namespace

// FluidSynth's sequencer, clocked by the synthesizer's rendering; it sends the notes of a
// sound at their times from the audio thread.
struct SynthSounds::Sequencer {
    const FluidSynthApi& api;
    std::unique_ptr<fluid_sequencer_t, void (*)(fluid_sequencer_t*)> sequencer;
    std::unique_ptr<fluid_event_t, void (*)(fluid_event_t*)> event;
};

SynthSounds::SynthSounds(std::shared_ptr<Synthesizer> synthesizer)
    : m_synthesizer(std::move(synthesizer)) {
    m_loader.setMaxThreadCount(1);
    m_loader.setExpiryTimeout(0);
}

// The sequencer goes before the synthesizer it sends to, and while the synthesizer does not
// render: FluidSynth takes its clock out of the rendering's list unguarded. The output may stay
// for the music. A loading under way is waited for: it ends once the synthesizer has started
// or failed to.
SynthSounds::~SynthSounds() {
    m_loading.Forget();
    m_loader.waitForDone();
    if (m_sequencer) {
        const auto lock = m_synthesizer->LockForCommand();
        m_sequencer.reset();
    }
    m_synthesizer->Release(Synthesizer::User::Sounds);
}

void SynthSounds::Prepare() {
    if (std::exchange(m_prepared, true))
        return;
    // The loader writes only m_sequencer, which this object reads once it is told, or after
    // waiting for the loader at its end.
    m_loading.Start([this] { return Load(); }, [this](auto ready) { m_ready = ready(); });
}

bool SynthSounds::Ready() const {
    return m_ready;
}

// On the loader's thread. Whatever is missing (the library, the SoundFont, a sound device)
// leaves the sounds off.
bool SynthSounds::Load() {
    if (m_synthesizer->Start(Synthesizer::User::Sounds) != Synthesizer::Failure::None)
        return false;
    const FluidSynthApi& api = m_synthesizer->Api();
    fluid_synth_t* synth = m_synthesizer->Synth();
    constexpr int kVolume = 7, kReverb = 91, kChorus = 93;
    for (int instrument = 0; instrument < InstrumentCount; ++instrument) {
        const int channel = ChannelOf(Instrument(instrument));
        const InstrumentSetting& setting = kInstruments[instrument];
        // Pinned, the instrument's samples stay loaded while no note of it sounds.
        api.fluid_synth_pin_preset(synth, m_synthesizer->SoundFontId(), 0, setting.program);
        api.fluid_synth_program_change(synth, channel, setting.program);
        api.fluid_synth_set_gen(synth, channel, GEN_ATTENUATION, float(setting.attenuationCb));
        // Full and dry: the sounds are heard beside the music and a screen reader's voice.
        api.fluid_synth_cc(synth, channel, kVolume, 127);
        api.fluid_synth_cc(synth, channel, kReverb, 0);
        api.fluid_synth_cc(synth, channel, kChorus, 0);
    }
    auto sequencer = std::make_unique<Sequencer>(
        Sequencer{api,
                  {api.new_fluid_sequencer2(0), api.delete_fluid_sequencer},
                  {api.new_fluid_event(), api.delete_fluid_event}});
    if (!sequencer->sequencer || !sequencer->event)
        return false;
    // Its clock joins the rendering's list unguarded too.
    const fluid_seq_id_t synthClient = [&] {
        const auto lock = m_synthesizer->LockForCommand();
        return api.fluid_sequencer_register_fluidsynth(sequencer->sequencer.get(), synth);
    }();
    if (synthClient == FLUID_FAILED)
        return false;
    api.fluid_event_set_source(sequencer->event.get(), -1);
    api.fluid_event_set_dest(sequencer->event.get(), synthClient);
    m_sequencer = std::move(sequencer);
    return true;
}

// Each note goes to the sequencer at once, timed from now; the sequencer takes its own copy.
void SynthSounds::Play(SoundKind kind) {
    if (!m_ready)
        return;
    const FluidSynthApi& api = m_sequencer->api;
    fluid_event_t* event = m_sequencer->event.get();
    for (const Note& note : NotesOf(kind)) {
        api.fluid_event_note(event, ChannelOf(note.instrument), short(note.key),
                             short(note.velocity), unsigned(note.lengthMs));
        api.fluid_sequencer_send_at(m_sequencer->sequencer.get(), event, unsigned(note.startMs), 0);
    }
}

int SynthSounds::LengthMs(SoundKind kind) {
    int length = 0;
    for (const Note& note : NotesOf(kind))
        length = std::max(length, note.startMs + note.lengthMs);
    return length;
}
