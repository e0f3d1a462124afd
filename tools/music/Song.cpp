/*
 * Arranges a piece as per-part lists of sounds plus a tempo map, then renders it as MIDI.
 * Instrument and Percussion assign channels. Play, Accompany and Drum turn lines, chords with
 * patterns, and grooves into sounds at absolute ticks through Sounds. Write fixes one end tick and
 * builds the tempo track and one track per part.
 */
#include "Song.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace music {

namespace {

constexpr int kPercussionChannel = 9;
constexpr int kDrumStrokeTicks = kEighth / 2;
constexpr int kReverb = 91;
constexpr int kVolume = 7;
constexpr int kPan = 10;

int FloorDiv(int a, int b) {
    // Rounds toward minus infinity for positive b: FloorDiv(-1, 4) is -1, where -1 / 4 gives 0.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int PitchAtOrAbove(int floor, int pitchClass) {
    // The double remainder copes with negative differences and pitch classes past 11: floor 48
    // with class 7 gives 55.
    return floor + ((pitchClass - floor) % 12 + 12) % 12;
}

// A small gap before the next note keeps repeated notes apart without sounding choppy.
int Articulated(int ticks) {
    // The gap is a tenth of the note, at most 40 ticks. A quarter (480) keeps 440 and an eighth
    // (240) keeps 216.
    return ticks - std::min(ticks / 10, 40);
}

// The chord sounding at tick, and the tick where it ends; nullptr past the end.
const Chord* ChordAt(const Progression& chords, int start, int tick, int& chordEnd) {
    chordEnd = start;
    for (const Chord& chord : chords) {
        chordEnd += chord.ticks;
        if (tick < chordEnd)
            return &chord;
    }
    return nullptr;
}

} // namespace

Pattern EvenSteps(int stepTicks, const std::vector<int>& tones, int length) {
    Pattern pattern;
    for (std::size_t i = 0; i < tones.size(); ++i)
        if (tones[i] != kNoTone)
            pattern.push_back(
                {static_cast<int>(i) * stepTicks, tones[i], length > 0 ? length : stepTicks});
    return pattern;
}

Pattern Strikes(const std::vector<int>& offsets, int length, const std::vector<int>& tones) {
    Pattern pattern;
    for (int offset : offsets)
        for (int tone : tones)
            pattern.push_back({offset, tone, length});
    return pattern;
}

Groove DrumSteps(int stepTicks, int key, const std::vector<int>& velocities) {
    Groove groove;
    for (std::size_t i = 0; i < velocities.size(); ++i)
        if (velocities[i] > 0)
            groove.push_back({static_cast<int>(i) * stepTicks, key, velocities[i]});
    return groove;
}

int ChordPitch(const Chord& chord, int tone, const Register& where) {
    std::vector<int> pitches;
    if (where.voicing == Voicing::Bass) {
        const int root = PitchAtOrAbove(where.floor, chord.root);
        for (int interval : chord.intervals)
            pitches.push_back(root + interval);
    } else {
        for (int interval : chord.intervals)
            pitches.push_back(PitchAtOrAbove(where.floor, chord.root + interval));
        std::sort(pitches.begin(), pitches.end());
    }
    const int count = static_cast<int>(pitches.size());
    // Example, G7 (root 7, intervals 0 4 7 10) from floor 60. Close folds the chord to 67, 71, 62,
    // 65 and sorts it to 62, 65, 67, 71. Tone 4 then wraps up to 74, and tone -1 down to 59. Bass
    // would stack 67, 71, 74, 77.
    const int octave = FloorDiv(tone, count);
    return pitches[tone - octave * count] + 12 * octave;
}

// A bar of 3/4 or 6/8 is 1440 ticks, and a beat is 480 in 3/4 and 720 in 6/8. The tempo map starts
// with one change at tick 0, so it is never empty.
Song::Song(std::string title, int beatsPerMinute, Meter meter)
    : title_(std::move(title))
    , meter_(meter)
    , barTicks_(meter.beats * kWhole / meter.unit)
    // Compound meters such as 6/8 are felt in dotted quarters.
    , beatTicks_(kWhole / meter.unit * (meter.unit == 8 && meter.beats % 3 == 0 ? 3 : 1))
    , tempo_{{0, static_cast<double>(beatsPerMinute)}} {}

int Song::Instrument(const std::string& name, int program, int volume, int pan) {
    // Channels go out in order, skipping the percussion channel. The first nine instruments get
    // 0..8, the tenth gets 10, and a sixteenth throws.
    int channel = 0;
    for (const Part& part : parts_)
        if (part.channel != kPercussionChannel)
            ++channel;
    if (channel >= kPercussionChannel)
        ++channel;
    if (channel > 15)
        throw std::length_error("more instruments than MIDI channels");
    parts_.push_back({name, channel, program, volume, pan, {}});
    return static_cast<int>(parts_.size()) - 1;
}

int Song::Percussion(int volume) {
    for (const Part& part : parts_)
        if (part.channel == kPercussionChannel)
            throw std::logic_error("one percussion part only");
    parts_.push_back({"Percussion", kPercussionChannel, 0, volume, 64, {}});
    return static_cast<int>(parts_.size()) - 1;
}

// Adds a note, shortening any note of the same key it would overlap: a key cannot sound twice
// at once on one channel.
void Song::Sounds(int part, int tick, int length, int key, int velocity) {
    std::vector<Sound>& sounds = parts_.at(part).sounds;
    // A sound at the very tick of an existing one of the same key is dropped, so the first one
    // added wins. An unknown part number throws from at().
    for (Sound& other : sounds) {
        if (other.key != key)
            continue;
        if (other.tick == tick)
            return;
        if (other.tick < tick && other.tick + other.length > tick)
            other.length = tick - other.tick;
        if (other.tick > tick)
            length = std::min(length, other.tick - tick);
    }
    sounds.push_back({tick, length, key, velocity});
}

// Louder on the first beat of a bar, softer between beats.
int Song::Velocity(const Level& level, double progress, int tick) const {
    const double base = level.from + (level.to - level.from) * progress;
    // Ticks are absolute, so accents follow bar lines counted from tick 0. Example: Level(60, 80)
    // halfway through gives 70, which becomes 78 on a bar line and 64 off the beat.
    const int accent = tick % barTicks_ == 0 ? 8 : (tick % beatTicks_ == 0 ? 0 : -6);
    return std::clamp(static_cast<int>(std::lround(base)) + accent, 1, 127);
}

int Song::Play(int part, int start, const Line& line, Level level) {
    const double total = std::max(Ticks(line), 1);
    int tick = start;
    for (const Note& note : line) {
        if (note.pitch != kRest)
            Sounds(part, tick, Articulated(note.ticks), note.pitch,
                   Velocity(level, (tick - start) / total, tick));
        tick += note.ticks;
    }
    return tick;
}

int Song::Accompany(int part, int start, const Progression& chords, const Pattern& pattern,
                    const Register& where, Level level) {
    const int end = start + Ticks(chords);
    const double total = std::max(end - start, 1);
    // The pattern repeats every bar counted from start, so a start off the bar line shifts it.
    // Steps past the last chord or inside an "x" stretch sound nothing.
    for (int bar = start; bar < end; bar += barTicks_) {
        for (const Step& step : pattern) {
            const int tick = bar + step.offset;
            int chordEnd = 0;
            const Chord* chord = ChordAt(chords, start, tick, chordEnd);
            if (chord == nullptr || chord->root == kRest)
                continue;
            // A step is cut where its chord ends, so it never rings into the next chord.
            const int length = Articulated(std::min(step.length, chordEnd - tick));
            Sounds(part, tick, length, ChordPitch(*chord, step.tone, where),
                   Velocity(level, (tick - start) / total, tick));
        }
    }
    return end;
}

int Song::Drum(int part, int start, int bars, const Groove& groove) {
    for (int bar = 0; bar < bars; ++bar)
        for (const Hit& hit : groove)
            Sounds(part, start + Bar(bar) + hit.offset, kDrumStrokeTicks, hit.key, hit.velocity);
    return start + Bar(bars);
}

void Song::Ritardando(int from, int to, int endBpm) {
    // The tempo in force is taken from the last change recorded at or before from.
    double startBpm = tempo_.front().beatsPerMinute;
    for (const TempoChange& change : tempo_)
        if (change.tick <= from)
            startBpm = change.beatsPerMinute;
    // Adds one change per beat up to to, moving linearly. From 0 to 1920 with 480-tick beats and
    // 120 down to 80 bpm, this gives 120, 110, 100, 90, 80.
    for (int tick = from; tick <= to; tick += beatTicks_) {
        const double progress = static_cast<double>(tick - from) / std::max(to - from, 1);
        tempo_.push_back({tick, startBpm + (endBpm - startBpm) * progress});
    }
}

int Song::EndTick() const {
    // Starting from the last tempo change recorded keeps a ritardando past the final note inside
    // the file.
    int last = tempo_.back().tick;
    for (const Part& part : parts_)
        for (const Sound& sound : part.sounds)
            last = std::max(last, sound.tick + sound.length);
    // A moment of quiet lets the last notes fade before the next piece starts.
    return last + beatTicks_;
}

midi::Track Song::TempoTrack(int endTick) const {
    midi::Track track;
    track.Name(title_);
    track.TimeSignature(0, meter_.beats, meter_.unit);
    for (const TempoChange& change : tempo_)
        if (change.tick < endTick)
            track.Tempo(change.tick,
                        static_cast<int>(std::lround(60'000'000.0 / change.beatsPerMinute)));
    return track;
}

midi::Track Song::PartTrack(const Part& part) {
    midi::Track track;
    track.Name(part.name);
    if (part.channel != kPercussionChannel)
        track.ProgramChange(0, part.channel, part.program);
    // At tick 0, Track::Chunk sorts these controllers after the track name and before any note-on.
    track.Controller(0, part.channel, kVolume, part.volume);
    track.Controller(0, part.channel, kPan, part.pan);
    track.Controller(0, part.channel, kReverb, part.channel == kPercussionChannel ? 20 : 50);
    for (const Sound& sound : part.sounds) {
        track.NoteOn(sound.tick, part.channel, sound.key, sound.velocity);
        // At equal ticks note-offs sort first, so a note ending where the same key starts again
        // does not cut the new note.
        track.NoteOff(sound.tick + sound.length, part.channel, sound.key);
    }
    return track;
}

midi::Bytes Song::Write() const {
    const int endTick = EndTick();
    std::vector<midi::Track> tracks{TempoTrack(endTick)};
    for (const Part& part : parts_)
        tracks.push_back(PartTrack(part));
    return midi::FileBytes(kTicksPerQuarter, tracks, endTick);
}

} // namespace music
