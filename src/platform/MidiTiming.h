#pragma once

#include <QtGlobal>

#include <vector>

// How long a MIDI file plays and where it is silent, as FluidSynth plays it: all its tracks at
// once, and each tempo change, in whichever track, for all of them from its tick on.
//
// A note sounds from its note-on to the next note-off of the same channel and key (a note-on
// of velocity 0 is a note-off too); the file is silent wherever no note sounds. Controllers
// such as the sustain pedal are not looked at. A note of an instrument that is struck or
// plucked (a piano, a guitar, a drum) dies away while it is held, so it counts as sounding for
// at most kDecayingNoteSeconds; one of an instrument that sounds as long as it is played (an
// organ, strings, a wind, a synthesizer pad) counts until its note-off, or the end of the file
// when it has none.
//
// The General MIDI instruments whose notes die away: programs (numbered from 0) of the pianos,
// chromatic percussion, guitars, plucked basses, pizzicato strings, harp, timpani, the plucked
// ethnic instruments and the percussive ones, and all of channel 10, the drums.
bool NoteDiesAway(int channel, int program);

// Long enough for a held piano note of the General MIDI SoundFont to have fallen far below
// the music around it; a note that sounds longer is a sustained one, which this does not cut.
constexpr double kDecayingNoteSeconds = 10;
struct MidiTiming {
    // From the start to the end of the longest track.
    double seconds = 0;
    bool hasNotes = false;
    // The longest silence: from the start to the first note, between a note that ends and the
    // next that begins with no other sounding, or from the end of the last note to the end of
    // the file. A file without notes is silent from its start to its end.
    double longestSilenceSeconds = 0;
};

// Measures a MIDI file from its events, given track after track as they are read.
class MidiTimingReader {
public:
    // `division`: the file's ticks per quarter note.
    explicit MidiTimingReader(int division);

    void Note(qint64 tick, int channel, int key, bool on);
    void Program(qint64 tick, int channel, int program);
    void Tempo(qint64 tick, quint32 microsecondsPerQuarter);
    // The tick at which a track ends.
    void TrackEnd(qint64 tick);

    // Measures once every track has been read.
    MidiTiming Measure();

private:
    enum class Kind : quint8 { NoteOn, NoteOff, Program, Tempo };
    struct Event {
        qint64 tick;
        Kind kind;
        // The channel and key of a note, the channel and program of a program change, the tempo
        // of a tempo change.
        quint32 value;
    };

    int m_division;
    qint64 m_endTick = 0;
    std::vector<Event> m_events; // in the order read; sorted by tick when measured
};
