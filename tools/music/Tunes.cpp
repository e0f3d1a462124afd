#include "Tunes.h"

#include "GeneralMidi.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>
#include <vector>

// Seven tunes in the public domain, each written out note by note and arranged for gentle
// instruments. Melodies sit in the octave where they are sung; each part moves them to its own.
namespace music {

namespace {

constexpr int kDottedQuarter = kQuarter * 3 / 2;
constexpr int kKeyOfC = 0;
constexpr int kKeyOfD = 2;

const Register kBass{Pitch("E2"), Voicing::Bass};
const Register kLowChords{Pitch("D3"), Voicing::Close};
const Register kChords{Pitch("G3"), Voicing::Close};
const Register kDescant{Pitch("D5"), Voicing::Close};

// Root and fifth in half notes, each played short: the bass of a light two-step.
const Pattern kBounceBass = EvenSteps(kHalf, {0, 2}, kQuarter);
// The chord on the second and fourth beats, answering the bass.
const Pattern kAfterBeats = Strikes({kQuarter, 3 * kQuarter}, kQuarter, {0, 1, 2});
// Long chord tones above the tune.
const Pattern kLongTones = EvenSteps(kHalf, {0, 0});

const Groove kShaker = DrumSteps(kEighth, gm::Cabasa, {100, 70, 86, 70, 96, 70, 86, 70});
const Groove kBeat = DrumSteps(kEighth, gm::ClosedHiHat, {70, 46, 60, 46, 66, 46, 60, 46}) +
                     DrumSteps(kQuarter, gm::BassDrum, {76, 0, 64, 0});

template <typename Sequence> Sequence Repeated(const Sequence& sequence, int times) {
    Sequence out;
    for (int i = 0; i < times; ++i)
        out.insert(out.end(), sequence.begin(), sequence.end());
    return out;
}

// Bars fromBar up to toBar (not included) of a line or progression.
template <typename Sequence>
Sequence Bars(const Sequence& sequence, int fromBar, int toBar, int barTicks) {
    Sequence out;
    int tick = 0;
    for (const auto& item : sequence) {
        if (tick >= fromBar * barTicks && tick < toBar * barTicks)
            out.push_back(item);
        tick += item.ticks;
    }
    if (Ticks(out) != (toBar - fromBar) * barTicks)
        throw std::invalid_argument("a note or chord crosses the bars cut out");
    return out;
}

// One voice of a round, or one part's share of the closing chord.
struct Voice {
    int part;
    int transpose;
    Level level;
};
struct Hold {
    int part;
    Register where;
    std::vector<int> tones;
    int velocity;
};

// A round: every voice sings the tune `times` times, entering gapBars after the voice before.
// A voice that is done repeats `waiting` (if any) until the last voice is done too.
void Round(Song& song, int startBar, const Line& tune, int gapBars, int times,
           const std::vector<Voice>& voices, const Line& waiting = {}) {
    const int voiceCount = static_cast<int>(voices.size());
    const int end = song.Bar(startBar + gapBars * (voiceCount - 1)) + times * Ticks(tune);
    for (int i = 0; i < voiceCount; ++i) {
        const Voice& voice = voices[i];
        int tick = song.Bar(startBar + gapBars * i);
        for (int time = 0; time < times; ++time)
            tick = song.Play(voice.part, tick, Transposed(tune, voice.transpose), voice.level);
        while (!waiting.empty() && tick + Ticks(waiting) <= end)
            tick = song.Play(voice.part, tick, Transposed(waiting, voice.transpose), voice.level);
    }
}

// The last bar: each part holds tones of the tonic chord while the tempo has eased down over
// the bars before, so that the piece comes to rest instead of stopping.
void Finish(Song& song, int bar, std::string_view tonic, int slowBars, int endBpm,
            const std::vector<Hold>& holds) {
    song.Ritardando(song.Bar(bar - slowBars), song.Bar(bar), endBpm);
    const Progression chord = ParseChords(tonic, song.BarTicks());
    for (const Hold& hold : holds)
        song.Accompany(hold.part, song.Bar(bar), chord, Strikes({0}, Ticks(chord), hold.tones),
                       hold.where, hold.velocity);
}

// "Ah vous dirai-je, maman": French, 18th century; Mozart wrote variations on it. Known in
// English as "Twinkle, Twinkle, Little Star" and in Danish as "Bæ, bæ, lille lam".
Song Twinkle() {
    Song song("Ah vous dirai-je, maman", 100, {4, 4});
    const int bar = song.BarTicks();
    const Line tune = ParseLine("C4q C4q G4q G4q | A4q A4q G4h | F4q F4q E4q E4q | D4q D4q C4h |"
                                "G4q G4q F4q F4q | E4q E4q D4h | G4q G4q F4q F4q | E4q E4q D4h |"
                                "C4q C4q G4q G4q | A4q A4q G4h | F4q F4q E4q E4q | D4q D4q C4h",
                                bar);
    const Progression chords =
        ParseChords("Cw | Fh Ch | Fh Ch | G7h Ch | Ch G7h | Ch Gh | Ch G7h | Ch Gh |"
                    "Cw | Fh Ch | Fh Ch | G7h Ch",
                    bar);
    const int box = song.Instrument("Music box", gm::MusicBox, 127, 64);
    const int vibraphone = song.Instrument("Vibraphone", gm::Vibraphone, 112, 52);
    const int marimba = song.Instrument("Marimba", gm::Marimba, 120, 76);
    const int flute = song.Instrument("Flute", gm::Flute, 96, 84);
    const int harp = song.Instrument("Harp", gm::Harp, 100, 40);
    const int bass = song.Instrument("Bass", gm::AcousticBass, 104, 64);
    const int drums = song.Percussion(100);
    const Pattern rolling = EvenSteps(kEighth, {0, 1, 2, 3, 4, 3, 2, 1});
    const Pattern bassSteps = EvenSteps(kHalf, {0, 2});

    const Progression intro = ParseChords("Cw | G7w", bar);
    song.Accompany(harp, 0, intro, rolling, kChords, Level(66, 76));
    int at = song.Accompany(bass, 0, intro, bassSteps, kBass, 80);

    // Three times through: music box; vibraphone with a flute above; music box and marimba,
    // shaker and triangle.
    for (int time = 0; time < 3; ++time) {
        const int loud = 4 * time;
        if (time == 1) {
            song.Play(vibraphone, at, Transposed(tune, 12), Level(96, 104));
            song.Accompany(flute, at, chords, kLongTones, kDescant, Level(76, 86));
        } else {
            song.Play(box, at, Transposed(tune, 12), Level(100 + loud, 108 + loud));
        }
        if (time == 2) {
            song.Play(marimba, at, tune, 104);
            song.Drum(drums, at, 12, kShaker + DrumSteps(kWhole, gm::OpenTriangle, {70}));
        }
        song.Accompany(harp, at, chords, rolling, kChords, 72 + loud);
        at = song.Accompany(bass, at, chords, bassSteps, kBass, 84 + loud);
    }
    Finish(song, at / bar, "Cw", 2, 70,
           {{box, kDescant, {2}, 100},
            {marimba, kChords, {1, 2}, 96},
            {harp, kChords, {0, 1, 2, 3}, 76},
            {bass, kBass, {0}, 86}});
    return song;
}

// "Frère Jacques" ("Mester Jakob"): French, 18th century, sung as a round in four voices; a
// voice that is done keeps ringing its "ding, dang, dong" until the last one is done.
Song FrereJacques() {
    Song song("Frere Jacques", 108, {4, 4});
    const int bar = song.BarTicks();
    const Line tune =
        ParseLine("F4q G4q A4q F4q | F4q G4q A4q F4q | A4q Bb4q C5h | A4q Bb4q C5h |"
                  "C5e D5e C5e Bb4e A4q F4q | C5e D5e C5e Bb4e A4q F4q | F4q C4q F4h | F4q C4q F4h",
                  bar);
    const int flute = song.Instrument("Flute", gm::Flute, 100, 80);
    const int clarinet = song.Instrument("Clarinet", gm::Clarinet, 108, 44);
    const int marimba = song.Instrument("Marimba", gm::Marimba, 127, 96);
    const int bassoon = song.Instrument("Bassoon", gm::Bassoon, 108, 32);
    const int pizzicato = song.Instrument("Pizzicato strings", gm::PizzicatoStrings, 104, 64);
    const int bass = song.Instrument("Bass", gm::AcousticBass, 104, 64);
    const int drums = song.Percussion(96);

    // Two bars of ticking before the first voice; the last voice ends at bar 24.
    constexpr int kEnd = 24;
    const Progression chords = Repeated(ParseChords("Fw", bar), kEnd);
    song.Accompany(bass, 0, chords, kBounceBass, kBass, Level(78, 90));
    song.Accompany(pizzicato, 0, chords, kAfterBeats, kChords, Level(70, 80));
    song.Drum(drums, 0, kEnd,
              DrumSteps(kQuarter, gm::LowWoodBlock, {72, 0, 64, 0}) +
                  DrumSteps(kQuarter, gm::HighWoodBlock, {0, 56, 0, 56}));
    Round(song, 2, tune, 2, 2,
          {{flute, 12, Level(92, 100)},
           {clarinet, 0, Level(90, 98)},
           {marimba, 12, Level(108, 116)},
           {bassoon, -12, Level(90, 100)}},
          Bars(tune, 6, 8, bar));
    const Register fromF4{Pitch("F4"), Voicing::Bass};
    Finish(song, kEnd, "Fw", 2, 80,
           {{flute, fromF4, {3}, 90},
            {clarinet, fromF4, {1}, 86},
            {marimba, fromF4, {2}, 108},
            {bassoon, kBass, {3}, 86},
            {pizzicato, kChords, {0, 1, 2}, 80},
            {bass, kBass, {0}, 90}});
    return song;
}

// "Old MacDonald Had a Farm" ("Jens Hansen havde en bondegård"): traditional. Three verses,
// each with other animals, that is, other instruments in its middle.
Song OldMacDonald() {
    Song song("Old MacDonald Had a Farm", 120, {4, 4});
    const int bar = song.BarTicks();
    const Line verse = ParseLine("G4q G4q G4q D4q | E4q E4q D4h | B4q B4q A4q A4q | G4h. D4q |"
                                 "G4q G4q G4q D4q | E4q E4q D4h | B4q B4q A4q A4q | G4h. D4e D4e",
                                 bar);
    const Line animals = ParseLine("G4q G4q G4q D4e D4e | G4q G4q G4h | G4e G4e G4q G4e G4e G4q |"
                                   "G4e G4e G4e G4e G4q G4q",
                                   bar);
    const Line ending = ParseLine("G4q G4q G4q D4q | E4q E4q D4h | B4q B4q A4q A4q | G4w", bar);
    const Progression chords = ParseChords("Gw | Ch Gh | Gh D7h | Gw | Gw | Ch Gh | Gh D7h | Gw |"
                                           "Gw | Gw | Cw | Gw | Gw | Ch Gh | Gh D7h",
                                           bar);
    const int xylophone = song.Instrument("Xylophone", gm::Xylophone, 127, 76);
    const int marimba = song.Instrument("Marimba", gm::Marimba, 127, 52);
    const int recorder = song.Instrument("Recorder", gm::Recorder, 84, 60);
    const int bassoon = song.Instrument("Bassoon", gm::Bassoon, 96, 40);
    const int piano = song.Instrument("Piano", gm::Piano, 120, 64);
    const int guitar = song.Instrument("Guitar", gm::NylonGuitar, 96, 36);
    const int bass = song.Instrument("Bass", gm::AcousticBass, 104, 64);
    const int drums = song.Percussion(90);
    const Progression intro = ParseChords("Gw | D7w", bar);
    song.Accompany(guitar, 0, intro, kAfterBeats, kChords, 72);
    song.Accompany(bass, 0, intro, kBounceBass, kBass, 82);
    song.Drum(drums, 0, 2, kBeat);

    constexpr int kVerses = 3;
    int at = song.Bar(2);
    for (int time = 0; time < kVerses; ++time) {
        // The farmer's lines on xylophone and marimba together, on recorder, on piano; the
        // animals of the second and third verse on bassoon.
        const std::vector<int> leads = time == 1   ? std::vector<int>{recorder}
                                       : time == 0 ? std::vector<int>{xylophone, marimba}
                                                   : std::vector<int>{xylophone, piano};
        const std::vector<int> animalParts = time == 0 ? leads : std::vector<int>{bassoon};
        const int loud = 3 * time;
        const int animalStart = at + song.Bar(8);
        const int endingStart = at + song.Bar(12);
        for (int lead : leads) {
            song.Play(lead, at, Transposed(verse, 12), 112 + loud);
            song.Play(lead, endingStart, Transposed(ending, 12), 112 + loud);
        }
        for (int animal : animalParts)
            song.Play(animal, animalStart, Transposed(animals, time == 0 ? 12 : -12), 106 + loud);
        song.Accompany(guitar, at, chords, kAfterBeats, kChords, 74 + loud);
        song.Accompany(bass, at, chords, kBounceBass, kBass, 84 + loud);
        song.Drum(drums, at, 15,
                  time == 0 ? kBeat : kBeat + DrumSteps(kQuarter, gm::Tambourine, {0, 60, 0, 60}));
        at += song.Bar(16);
        if (time + 1 < kVerses) {
            const Progression home = ParseChords("Gw", bar);
            song.Accompany(guitar, at - bar, home, kAfterBeats, kChords, 74 + loud);
            song.Accompany(bass, at - bar, home, kBounceBass, kBass, 84 + loud);
            song.Drum(drums, at - bar, 1, kBeat);
        }
    }
    Finish(song, at / bar - 1, "Gw", 2, 84,
           {{guitar, kChords, {0, 1, 2, 3}, 80}, {bass, kBass, {0}, 90}});
    song.Drum(drums, at - bar, 1, DrumSteps(kWhole, gm::OpenTriangle, {80}));
    return song;
}

// "Ode to Joy": Ludwig van Beethoven, the finale of his Ninth Symphony (1824).
Song OdeToJoy() {
    Song song("Ode to Joy", 100, {4, 4});
    const int bar = song.BarTicks();
    const Line tune =
        ParseLine("F#4q F#4q G4q A4q | A4q G4q F#4q E4q | D4q D4q E4q F#4q | F#4q. E4e E4h |"
                  "F#4q F#4q G4q A4q | A4q G4q F#4q E4q | D4q D4q E4q F#4q | E4q. D4e D4h |"
                  "E4q E4q F#4q D4q | E4q F#4e G4e F#4q D4q | E4q F#4e G4e F#4q E4q | D4q E4q A3h |"
                  "F#4q F#4q G4q A4q | A4q G4q F#4q E4q | D4q D4q E4q F#4q | E4q. D4e D4h",
                  bar);
    const Progression chords = ParseChords("Dw | Aw | Dw | Dh Ah | Dw | Aw | Dw | Ah Dh |"
                                           "Ah Dh | Ah Dh | A7w | Bmq E7q Ah |"
                                           "Dw | Aw | Dw | Ah Dh",
                                           bar);
    const Line second = ScaleShifted(tune, kKeyOfD, -2);
    const int flute = song.Instrument("Flute", gm::Flute, 100, 70);
    const int clarinet = song.Instrument("Clarinet", gm::Clarinet, 104, 50);
    const int celesta = song.Instrument("Celesta", gm::Celesta, 127, 64);
    const int piano = song.Instrument("Piano", gm::Piano, 127, 44);
    const int strings = song.Instrument("Strings", gm::SlowStrings, 96, 84);
    const int bass = song.Instrument("Bass", gm::AcousticBass, 100, 64);
    const int drums = song.Percussion(80);
    // The broken chords of the classical style: low, high, middle, high.
    const Pattern alberti = EvenSteps(kEighth, {0, 2, 1, 2, 0, 2, 1, 2});
    const Pattern roots = Strikes({0, kHalf}, kHalf, {0});

    const Progression intro = ParseChords("Dw | Aw", bar);
    song.Accompany(piano, 0, intro, alberti, kLowChords, Level(80, 88));
    int at = song.Accompany(bass, 0, intro, roots, kBass, 80);

    // First the flute alone; then with the clarinet a third below over strings; then the
    // second half once more on the celesta.
    song.Play(flute, at, Transposed(tune, 12), Level(92, 100));
    song.Accompany(piano, at, chords, alberti, kLowChords, 86);
    at = song.Accompany(bass, at, chords, roots, kBass, 84);

    song.Play(flute, at, Transposed(tune, 12), Level(96, 104));
    song.Play(clarinet, at, Transposed(second, 12), Level(88, 96));
    song.Accompany(strings, at, chords, Strikes({0}, kWhole, {0, 1, 2}), kChords, 76);
    song.Accompany(piano, at, chords, alberti, kLowChords, 88);
    song.Drum(drums, at, 16, kShaker);
    at = song.Accompany(bass, at, chords, roots, kBass, 88);

    const Line lastHalf = Bars(tune, 8, 16, bar);
    const Progression lastChords = Bars(chords, 8, 16, bar);
    song.Play(celesta, at, Transposed(lastHalf, 12), Level(116, 108));
    song.Play(flute, at, Transposed(Bars(second, 8, 16, bar), 12), Level(80, 74));
    song.Accompany(piano, at, lastChords, alberti, kLowChords, Level(86, 78));
    at = song.Accompany(bass, at, lastChords, roots, kBass, Level(84, 78));
    Finish(song, at / bar, "Dw", 2, 72,
           {{celesta, Register{Pitch("D5"), Voicing::Bass}, {0, 2}, 106},
            {flute, Register{Pitch("F#5"), Voicing::Close}, {0}, 78},
            {strings, kChords, {0, 1, 2}, 72},
            {piano, kLowChords, {0, 1, 2, 3}, 76},
            {bass, kBass, {0}, 82}});
    return song;
}

// "Row, Row, Row Your Boat": American, 19th century, sung as a round in four voices. First
// once alone over its own chords, then the round over the tonic.
Song RowYourBoat() {
    Song song("Row, Row, Row Your Boat", 96, {6, 8});
    const int bar = song.BarTicks();
    const Line tune =
        ParseLine("C4q. C4q. | C4q D4e E4q. | E4q D4e E4q F4e | G4h. |"
                  "C5e C5e C5e G4e G4e G4e | E4e E4e E4e C4e C4e C4e | G4q F4e E4q D4e | C4h.",
                  bar);
    const Progression chords = ParseChords("Ch. | Ch. | Ch. | Ch. | Ch. | Ch. | G7h. | Ch.", bar);
    const int box = song.Instrument("Music box", gm::MusicBox, 120, 64);
    const int flute = song.Instrument("Flute", gm::Flute, 96, 88);
    const int clarinet = song.Instrument("Clarinet", gm::Clarinet, 104, 40);
    const int marimba = song.Instrument("Marimba", gm::Marimba, 127, 100);
    const int harp = song.Instrument("Harp", gm::Harp, 100, 28);
    const int bass = song.Instrument("Bass", gm::AcousticBass, 100, 64);
    const int drums = song.Percussion(80);
    // The oars: a chord rolled up and down in each half bar.
    const Pattern rowing = EvenSteps(kEighth, {0, 1, 2, 3, 2, 1});
    const Pattern bassSteps = EvenSteps(kDottedQuarter, {0, 2});
    const Groove splash = DrumSteps(kEighth, gm::Cabasa, {96, 66, 76, 90, 66, 76});

    const Progression intro = ParseChords("Ch. | G7h.", bar);
    song.Accompany(harp, 0, intro, rowing, kChords, Level(68, 76));
    int at = song.Accompany(bass, 0, intro, bassSteps, kBass, 80);
    song.Play(box, at, Transposed(tune, 12), Level(98, 106));
    song.Accompany(harp, at, chords, rowing, kChords, 74);
    at = song.Accompany(bass, at, chords, bassSteps, kBass, 84);

    constexpr int kRoundBars = 22;
    const Progression tonic = Repeated(ParseChords("Ch.", bar), kRoundBars);
    Round(song, at / bar, tune, 2, 2,
          {{box, 12, Level(98, 104)},
           {flute, 12, Level(88, 98)},
           {clarinet, 0, Level(90, 98)},
           {marimba, 0, Level(108, 116)}});
    song.Accompany(harp, at, tonic, EvenSteps(kDottedQuarter, {0, 2}), kChords, 72);
    song.Drum(drums, at, kRoundBars, splash);
    at = song.Accompany(bass, at, tonic, bassSteps, kBass, 86);
    Finish(song, at / bar, "Ch.", 2, 64,
           {{box, kDescant, {1}, 100},
            {flute, kDescant, {0}, 86},
            {clarinet, kChords, {1}, 86},
            {marimba, kChords, {2}, 104},
            {harp, kChords, {0, 1, 2, 3}, 76},
            {bass, kBass, {0}, 86}});
    return song;
}

// Canon in D: Johann Pachelbel, late 17th century. The same line passes from voice to voice two
// bars apart over a ground bass that never changes; the fourth two-bar line is our own.
Song Canon() {
    Song song("Canon in D", 80, {4, 4});
    const int bar = song.BarTicks();
    const Line ground = ParseLine("D3q A2q B2q F#2q | G2q D2q G2q A2q", bar);
    const Progression chords = ParseChords("Dq Aq Bmq F#mq | Gq Dq Gq Aq", bar);
    const Line lines =
        ParseLine("F#5q E5q D5q C#5q | B4q A4q B4q C#5q |"
                  "D5q C#5q B4q A4q | G4q F#4q G4q E4q |"
                  "D5e F#5e A5e G5e F#5e D5e F#5e E5e | D5e B4e D5e A4e G4e B4e A4e G4e |"
                  "A5e F#5e E5e C#5e D5e B4e C#5e A4e | B4e G4e A4e F#4e G4e B4e C#5e A4e",
                  bar);
    const int flute = song.Instrument("Flute", gm::Flute, 100, 84);
    const int clarinet = song.Instrument("Clarinet", gm::Clarinet, 110, 44);
    const int vibraphone = song.Instrument("Vibraphone", gm::Vibraphone, 96, 64);
    const int harp = song.Instrument("Harp", gm::Harp, 100, 24);
    const int cello = song.Instrument("Cello", gm::Cello, 92, 64);
    const Pattern harpSteps = EvenSteps(kEighth, {0, 2, 1, 2, 0, 2, 1, 2});

    // Two-bar rounds of the ground; the voices enter in rounds 1, 2 and 3.
    constexpr int kRounds = 11;
    constexpr int kLines = 4;
    const std::vector<Voice> voices{{flute, 0, 88}, {clarinet, 0, 86}, {vibraphone, -12, 88}};
    for (int round = 0; round < kRounds; ++round) {
        const int at = song.Bar(2 * round);
        const int swell = std::min(3 * round, 18);
        song.Play(cello, at, ground, 76 + swell / 2);
        if (round >= 4)
            song.Accompany(harp, at, chords, harpSteps, kChords, 66 + swell / 2);
        for (int v = 0; v < static_cast<int>(voices.size()); ++v) {
            const int line = round - 1 - v;
            if (line < 0)
                continue;
            const Line part = Bars(lines, 2 * (line % kLines), 2 * (line % kLines) + 2, bar);
            song.Play(voices[v].part, at, Transposed(part, voices[v].transpose),
                      voices[v].level.from + swell / 2);
        }
    }
    Finish(song, 2 * kRounds, "Dw", 2, 60,
           {{flute, Register{Pitch("F#5"), Voicing::Close}, {0}, 90},
            {clarinet, Register{Pitch("D5"), Voicing::Bass}, {0}, 88},
            {vibraphone, Register{Pitch("A4"), Voicing::Close}, {0}, 92},
            {harp, kChords, {0, 1, 2, 3}, 76},
            {cello, Register{Pitch("D2"), Voicing::Bass}, {0}, 86}});
    return song;
}

// "London Bridge Is Falling Down": English, 17th century singing game. Twice in C, then a step
// higher in D.
Song LondonBridge() {
    Song song("London Bridge", 108, {4, 4});
    const int bar = song.BarTicks();
    const Line tune = ParseLine("G4q. A4e G4q F4q | E4q F4q G4h | D4q E4q F4h | E4q F4q G4h |"
                                "G4q. A4e G4q F4q | E4q F4q G4h | D4h G4h | E4q C4h.",
                                bar);
    const Progression chords = ParseChords("Cw | Cw | G7w | Cw | Cw | Cw | G7w | Cw", bar);
    const Line second = ScaleShifted(tune, kKeyOfC, -2);
    const int marimba = song.Instrument("Marimba", gm::Marimba, 127, 76);
    const int piano = song.Instrument("Piano", gm::Piano, 127, 56);
    const int clarinet = song.Instrument("Clarinet", gm::Clarinet, 104, 40);
    const int recorder = song.Instrument("Recorder", gm::Recorder, 80, 72);
    const int box = song.Instrument("Music box", gm::MusicBox, 108, 64);
    const int guitar = song.Instrument("Guitar", gm::NylonGuitar, 92, 32);
    const int bass = song.Instrument("Bass", gm::AcousticBass, 104, 64);
    const int drums = song.Percussion(90);
    const std::array<int, 4> leads{marimba, piano, recorder, box};
    const Groove tambourine = kBeat + DrumSteps(kQuarter, gm::Tambourine, {0, 60, 0, 60});

    const Progression intro = ParseChords("Cw | G7w", bar);
    song.Accompany(guitar, 0, intro, kAfterBeats, kChords, 72);
    int at = song.Accompany(bass, 0, intro, kBounceBass, kBass, 82);

    // Four times through: marimba; piano with a clarinet below; recorder with the marimba
    // below (in D, after a bar of A7); music box and piano, ending on a held chord.
    for (int time = 0; time < 4; ++time) {
        const int key = time < 2 ? 0 : 2;
        const int loud = 3 * time;
        if (time == 2) {
            const Progression turn = ParseChords("A7w", bar);
            song.Accompany(guitar, at, turn, kAfterBeats, kChords, 76);
            song.Drum(drums, at, 1,
                      DrumSteps(kEighth, gm::HighWoodBlock, {0, 0, 0, 0, 70, 56, 76, 62}));
            at = song.Accompany(bass, at, turn, kBounceBass, kBass, 86);
        }
        const Line melody = Transposed(tune, key + 12);
        const Line below = Transposed(second, key + (time == 1 ? 0 : 12));
        const int lead = leads[time];
        song.Play(lead, at, melody, Level(112 + loud, 118 + loud));
        if (time == 1)
            song.Play(clarinet, at, below, 90);
        if (time == 2)
            song.Play(marimba, at, below, 100);
        if (time == 3)
            song.Play(piano, at, Transposed(melody, -12), 96);
        const int bars = time == 3 ? 7 : 8;
        const Progression playing = Bars(Transposed(chords, key), 0, bars, bar);
        song.Accompany(guitar, at, playing, kAfterBeats, kChords, 72 + loud);
        song.Accompany(bass, at, playing, kBounceBass, kBass, 82 + loud);
        if (time > 0)
            song.Drum(drums, at, bars, time == 1 ? kBeat : tambourine);
        at += song.Bar(8);
    }
    Finish(song, at / bar - 1, "Dw", 2, 80,
           {{guitar, kChords, {0, 1, 2, 3}, 80},
            {clarinet, Register{Pitch("F#4"), Voicing::Bass}, {0}, 86},
            {bass, kBass, {0}, 90}});
    return song;
}

} // namespace

std::vector<Song> AllTunes() {
    return {Twinkle(),     FrereJacques(), OldMacDonald(), OdeToJoy(),
            RowYourBoat(), Canon(),        LondonBridge()};
}

} // namespace music
