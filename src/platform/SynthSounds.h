#pragma once

#include "platform/FileJob.h"
#include "platform/GameSounds.h"

#include <QThreadPool>

#include <memory>

class Synthesizer;

// The game's sounds, played on channels of their own of the synthesizer that also plays the
// music: one FluidSynth and one copy of the SoundFont for both. A track's change or the music's
// stop leaves the sounds' channels alone, and a sound's notes are timed by the synthesizer's
// own clock, so that a busy window does not stretch them.
//
// Nothing is loaded until Prepare, which the window calls after its first frame; the library,
// the audio output and the SoundFont's instruments for the sounds are then readied on a thread
// of their own, and the window's thread learns that they are there once that is done. Until
// then, and for good where there is no sound device, Play does nothing, without a word.
class SynthSounds : public GameSounds {
public:
    explicit SynthSounds(std::shared_ptr<Synthesizer> synthesizer);
    ~SynthSounds() override;
    SynthSounds(const SynthSounds&) = delete;
    SynthSounds& operator=(const SynthSounds&) = delete;

    void Prepare();
    // Whether the sounds are ready to sound.
    bool Ready() const;
    void Play(SoundKind kind) override;

    // From the first note's start to the last note's end.
    static int LengthMs(SoundKind kind);

private:
    struct Sequencer;
    // Readies the sounds on the loader's thread; whether they are ready.
    bool Load();

    std::shared_ptr<Synthesizer> m_synthesizer;
    std::unique_ptr<Sequencer> m_sequencer; // written by the loader, read once it has told
    // A thread of its own, not Qt's shared pool, where the loading would wait behind file work;
    // it ends with the loading, so the program keeps no thread for it.
    QThreadPool m_loader;
    LatestFileJob m_loading{nullptr, &m_loader};
    bool m_prepared = false;
    bool m_ready = false;
};
