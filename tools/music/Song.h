#pragma once

#include "MidiFile.h"
#include "Notation.h"

#include <string>
#include <vector>

// The arrangement layer: instruments, melodies placed in time, accompaniment made from chord
// symbols and patterns, a percussion groove, and the tempo map.
namespace music {

struct Meter {
    int beats;
    int unit; // 4 for quarters, 8 for eighths
};

// How loud a passage is played: a velocity at its start and one at its end.
struct Level {
    Level(int velocity)
        : from(velocity)
        , to(velocity) {}
    Level(int start, int end)
        : from(start)
        , to(end) {}
    int from;
    int to;
};

// Where chord tones sound. Bass: the root is the lowest pitch at or above floor and tone n
// counts chord tones up from it. Close: every chord tone sits in the octave above floor (the
// inversion that moves least), and tone n counts up from the lowest of them.
enum class Voicing { Bass, Close };
struct Register {
    int floor;
    Voicing voicing;
};

// One note of a pattern that repeats every bar: at offset into the bar, chord tone `tone`.
struct Step {
    int offset;
    int tone;
    int length;
};
using Pattern = std::vector<Step>;
constexpr int kNoTone = 1000;

// Steps every stepTicks through tones (kNoTone leaves a step silent), each lasting length
// (stepTicks when 0).
Pattern EvenSteps(int stepTicks, const std::vector<int>& tones, int length = 0);
// The same chord tones struck together at each offset.
Pattern Strikes(const std::vector<int>& offsets, int length, const std::vector<int>& tones);

// One stroke of a percussion pattern that repeats every bar.
struct Hit {
    int offset;
    int key;
    int velocity;
};
using Groove = std::vector<Hit>;
// Strokes every stepTicks with the given velocities (0 leaves a step silent).
Groove DrumSteps(int stepTicks, int key, const std::vector<int>& velocities);

// Patterns and grooves played together: a + b holds the steps of both.
template <typename Item>
std::vector<Item> operator+(std::vector<Item> a, const std::vector<Item>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The MIDI key of chord tone `tone` in a register.
int ChordPitch(const Chord& chord, int tone, const Register& where);

class Song {
public:
    Song(std::string title, int beatsPerMinute, Meter meter);

    int BarTicks() const { return barTicks_; }
    int Bar(int bar) const { return bar * barTicks_; }

    // A new instrument on a channel of its own; returns its part number.
    int Instrument(const std::string& name, int program, int volume, int pan);
    int Percussion(int volume);

    // Each returns the tick where its passage ends.
    int Play(int part, int start, const Line& line, Level level);
    int Accompany(int part, int start, const Progression& chords, const Pattern& pattern,
                  const Register& where, Level level);
    int Drum(int part, int start, int bars, const Groove& groove);

    // Slows down steadily from tick `from` to tick `to`, where the tempo reaches endBpm.
    void Ritardando(int from, int to, int endBpm);

    midi::Bytes Write() const;

private:
    struct Sound {
        int tick;
        int length;
        int key;
        int velocity;
    };
    struct Part {
        std::string name;
        int channel;
        int program;
        int volume;
        int pan;
        std::vector<Sound> sounds;
    };
    struct TempoChange {
        int tick;
        double beatsPerMinute;
    };

    void Sounds(int part, int tick, int length, int key, int velocity);
    int Velocity(const Level& level, double progress, int tick) const;
    int EndTick() const;
    midi::Track TempoTrack(int endTick) const;
    static midi::Track PartTrack(const Part& part);

    std::string title_;
    Meter meter_;
    int barTicks_;
    int beatTicks_;
    std::vector<Part> parts_;
    std::vector<TempoChange> tempo_;
};

} // namespace music
