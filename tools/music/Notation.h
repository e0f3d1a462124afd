#pragma once

#include <string_view>
#include <vector>

// Tunes written as text: notes such as "F#4q." (pitch, octave, duration) and chord symbols such
// as "G7h" (root, kind, duration), bars separated by '|'.
//
// Durations: w whole, h half, q quarter, e eighth, s sixteenth; each '.' adds half of the
// previous addition. "r" is a rest ("rq"); "x" is a stretch without chord ("xw").
namespace music {

constexpr int kTicksPerQuarter = 480;
constexpr int kWhole = 4 * kTicksPerQuarter;
constexpr int kHalf = 2 * kTicksPerQuarter;
constexpr int kQuarter = kTicksPerQuarter;
constexpr int kEighth = kTicksPerQuarter / 2;

constexpr int kRest = -1;

struct Note {
    int pitch; // MIDI key (C4 = 60), or kRest
    int ticks;
};
using Line = std::vector<Note>;

struct Chord {
    int root;                   // pitch class 0..11 (C = 0), or kRest
    std::vector<int> intervals; // semitones above the root, rising
    int ticks;
};
using Progression = std::vector<Chord>;

// The MIDI key of a pitch name such as "C4" or "Bb2".
int Pitch(std::string_view name);

// Parse a melody or a chord progression. Every bar closed by '|' must last barTicks, apart from
// a shorter first bar (an upbeat); a mistake throws std::invalid_argument naming the bar.
Line ParseLine(std::string_view text, int barTicks);
Progression ParseChords(std::string_view text, int barTicks);

int Ticks(const Line& line);
int Ticks(const Progression& chords);

Line Transposed(Line line, int semitones);
Progression Transposed(Progression chords, int semitones);

// The line moved by scale steps within the major key of tonic (a pitch class): -2 gives the
// familiar second voice a third below. Notes outside the scale throw std::invalid_argument.
Line ScaleShifted(Line line, int tonic, int steps);

} // namespace music
