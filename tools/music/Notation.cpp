/*
 * Parses the notation declared in Notation.h into notes and chords, and transposes them. ParseLine
 * and ParseChords both go through ReadBars, which splits tokens, hands each to ParseNote or
 * ParseChord and sums the durations they return to check bar lines. The Take helpers consume the
 * front of a string_view, so pitch, octave and duration are read in turn. Every parse error throws
 * through Fail.
 */
#include "Notation.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace music {

namespace {

constexpr std::array<int, 7> kMajorScale{0, 2, 4, 5, 7, 9, 11};

[[noreturn]] void Fail(const std::string& what, std::string_view where) {
    throw std::invalid_argument(what + " in \"" + std::string(where) + "\"");
}

// The letter's index halves a whole note: w 1920, h 960, q 480, e 240, s 120 ticks. Each dot adds
// half the previous addition, so "q." is 720 and "q.." is 840.
int Duration(std::string_view text) {
    static constexpr std::string_view kLetters = "whqes";
    const std::size_t letter = text.empty() ? std::string_view::npos : kLetters.find(text[0]);
    if (letter == std::string_view::npos)
        Fail("bad duration", text);
    int ticks = kWhole >> letter;
    int addition = ticks / 2;
    for (char dot : text.substr(1)) {
        if (dot != '.')
            Fail("bad duration", text);
        ticks += addition;
        addition /= 2;
    }
    return ticks;
}

// Reads a pitch class such as "F#" or "Bb" from the front of text and drops it from text.
int TakePitchClass(std::string_view& text) {
    // Each letter sits at its semitone above C (D 2, F 5, B 11). Spaces fill the gaps, so a space
    // itself is rejected below.
    static constexpr std::string_view kLetters = "C D EF G A B";
    const std::size_t letter = text.empty() ? std::string_view::npos : kLetters.find(text[0]);
    if (letter == std::string_view::npos || text[0] == ' ')
        Fail("bad pitch", text);
    int pitchClass = static_cast<int>(letter);
    text.remove_prefix(1);
    if (!text.empty() && (text[0] == '#' || text[0] == 'b')) {
        pitchClass += text[0] == '#' ? 1 : -1;
        text.remove_prefix(1);
    }
    // Wraps alterations across C, so "Cb" gives 11 and "B#" gives 0, with the octave left as
    // written.
    return (pitchClass + 12) % 12;
}

int TakeOctave(std::string_view& text) {
    if (text.empty() || text[0] < '0' || text[0] > '9')
        Fail("missing octave", text);
    const int octave = text[0] - '0';
    text.remove_prefix(1);
    return octave;
}

std::vector<int> Intervals(std::string_view kind) {
    if (kind.empty())
        return {0, 4, 7};
    if (kind == "m")
        return {0, 3, 7};
    if (kind == "7")
        return {0, 4, 7, 10};
    if (kind == "m7")
        return {0, 3, 7, 10};
    if (kind == "dim")
        return {0, 3, 6};
    Fail("unknown chord kind", kind);
}

Note ParseNote(std::string_view token) {
    if (token[0] == 'r')
        return {kRest, Duration(token.substr(1))};
    const int pitchClass = TakePitchClass(token);
    const int octave = TakeOctave(token);
    // Octave 4 puts C at 60, so "F#4" is 12 * 5 + 6 = 66.
    return {12 * (octave + 1) + pitchClass, Duration(token)};
}

Chord ParseChord(std::string_view token) {
    if (token[0] == 'x')
        return {kRest, {}, Duration(token.substr(1))};
    const int root = TakePitchClass(token);
    // The kind is whatever lies between the root and the first duration letter: "G7h" reads root
    // 7, kind "7", duration "h". None of the accepted kinds contains a duration letter.
    const std::size_t kindEnd = std::min(token.find_first_of("whqes"), token.size());
    return {root, Intervals(token.substr(0, kindEnd)), Duration(token.substr(kindEnd))};
}

// Reads the tokens of text in order, checking the bar lines; read(token) returns the ticks that
// the token lasts.
template <typename Read> void ReadBars(std::string_view text, int barTicks, Read read) {
    int bar = 1;
    int ticksInBar = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ' || text[at] == '\n') {
            ++at;
            continue;
        }
        if (text[at] == '|') {
            // A closed bar may never be too long, and only bar 1 may be short, as an upbeat. The
            // last bar, with no closing '|', is only checked for length below.
            if (ticksInBar > barTicks || (ticksInBar < barTicks && bar > 1))
                Fail("bar " + std::to_string(bar) + " has " + std::to_string(ticksInBar) +
                         " ticks, not " + std::to_string(barTicks),
                     text);
            ++bar;
            ticksInBar = 0;
            ++at;
            continue;
        }
        // A token runs to the next space, newline or bar line, so it is never empty.
        const std::size_t end = std::min(text.find_first_of(" \n|", at), text.size());
        ticksInBar += read(text.substr(at, end - at));
        at = end;
    }
    if (ticksInBar > barTicks)
        Fail("last bar too long", text);
}

} // namespace

int Pitch(std::string_view name) {
    const int pitchClass = TakePitchClass(name);
    const int octave = TakeOctave(name);
    if (!name.empty())
        Fail("bad pitch", name);
    return 12 * (octave + 1) + pitchClass;
}

Line ParseLine(std::string_view text, int barTicks) {
    Line line;
    ReadBars(text, barTicks, [&](std::string_view token) {
        line.push_back(ParseNote(token));
        return line.back().ticks;
    });
    return line;
}

Progression ParseChords(std::string_view text, int barTicks) {
    Progression chords;
    ReadBars(text, barTicks, [&](std::string_view token) {
        chords.push_back(ParseChord(token));
        return chords.back().ticks;
    });
    return chords;
}

int Ticks(const Line& line) {
    int ticks = 0;
    for (const Note& note : line)
        ticks += note.ticks;
    return ticks;
}

int Ticks(const Progression& chords) {
    int ticks = 0;
    for (const Chord& chord : chords)
        ticks += chord.ticks;
    return ticks;
}

Line Transposed(Line line, int semitones) {
    for (Note& note : line)
        if (note.pitch != kRest)
            note.pitch += semitones;
    return line;
}

Progression Transposed(Progression chords, int semitones) {
    for (Chord& chord : chords)
        if (chord.root != kRest)
            chord.root = (chord.root + semitones % 12 + 12) % 12;
    return chords;
}

Line ScaleShifted(Line line, int tonic, int steps) {
    for (Note& note : line) {
        if (note.pitch == kRest)
            continue;
        const int fromTonic = note.pitch - tonic;
        // Adding 120 before dividing makes the division round down for notes up to ten octaves
        // below the tonic. The remainder looked up in the scale then lies in 0..11.
        const int octave = (fromTonic + 120) / 12 - 10;
        const auto degree =
            std::find(kMajorScale.begin(), kMajorScale.end(), fromTonic - 12 * octave);
        if (degree == kMajorScale.end())
            throw std::invalid_argument("note outside the scale: " + std::to_string(note.pitch));
        // Adding 70 keeps the index non-negative for shifts down to -70 steps without changing it
        // mod 7. Example, tonic 0: E4 (64) is octave 5, degree 2. Steps -2 give 70, so the pitch
        // becomes 12 * (5 + 10 - 10) + 0 = 60, which is C4.
        const int shifted = static_cast<int>(degree - kMajorScale.begin()) + steps + 70;
        note.pitch = tonic + 12 * (octave + shifted / 7 - 10) + kMajorScale[shifted % 7];
    }
    return line;
}

} // namespace music
