#include "platform/MidiTiming.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <utility>

namespace {

// Microseconds a quarter note until a tempo change: 120 quarter notes a minute.
constexpr quint32 kDefaultTempo = 500000;

constexpr int kChannels = 16;
constexpr int kKeys = 128;
constexpr int kDrumChannel = 9; // channel 10, counted from 1

// The seconds from the start at each tick, following the tempo changes met so far.
class TempoMap {
public:
    explicit TempoMap(int division)
        : m_division(division) {}

    // For ticks from the last tempo change on.
    double SecondsAt(qint64 tick) const {
        return m_seconds + static_cast<double>(tick - m_tick) * m_tempo / (1e6 * m_division);
    }

    void Change(qint64 tick, quint32 tempo) {
        m_seconds = SecondsAt(tick);
        m_tick = tick;
        m_tempo = tempo;
    }

private:
    int m_division;
    qint64 m_tick = 0;
    double m_seconds = 0;
    quint32 m_tempo = kDefaultTempo;
};

// The longest time in [0, end) that none of `heard` covers.
double LongestGap(std::vector<std::pair<double, double>>& heard, double end) {
    std::sort(heard.begin(), heard.end());
    double longest = 0;
    double silentSince = 0;
    for (const auto& [from, to] : heard) {
        longest = std::max(longest, from - silentSince);
        silentSince = std::max(silentSince, to);
    }
    return std::max(longest, end - silentSince);
}

} // namespace

bool NoteDiesAway(int channel, int program) {
    if (channel == kDrumChannel)
        return true;
    const auto in = [program](int first, int last) { return program >= first && program <= last; };
    return in(0, 15)        // pianos and chromatic percussion
           || in(24, 37)    // guitars, and the basses but the synthesizer ones
           || in(45, 47)    // pizzicato strings, harp, timpani
           || in(104, 108)  // sitar, banjo, shamisen, koto, kalimba
           || in(112, 118); // tinkle bell .. synth drum
}

MidiTimingReader::MidiTimingReader(int division)
    : m_division(division) {}

void MidiTimingReader::Note(qint64 tick, int channel, int key, bool on) {
    m_events.push_back(
        {tick, on ? Kind::NoteOn : Kind::NoteOff, static_cast<quint32>(channel * kKeys + key)});
}

void MidiTimingReader::Program(qint64 tick, int channel, int program) {
    m_events.push_back({tick, Kind::Program, static_cast<quint32>(channel * kKeys + program)});
}

void MidiTimingReader::Tempo(qint64 tick, quint32 microsecondsPerQuarter) {
    m_events.push_back({tick, Kind::Tempo, microsecondsPerQuarter});
}

void MidiTimingReader::TrackEnd(qint64 tick) {
    m_endTick = std::max(m_endTick, tick);
}

MidiTiming MidiTimingReader::Measure() {
    // Events of one tick keep the order of their tracks, in which FluidSynth sends them.
    std::stable_sort(m_events.begin(), m_events.end(),
                     [](const Event& a, const Event& b) { return a.tick < b.tick; });
    MidiTiming timing;
    TempoMap time(m_division);
    std::array<int, kChannels> programs{};
    std::bitset<kChannels * kKeys> sounding;
    std::bitset<kChannels * kKeys> diesAway;
    std::array<double, kChannels * kKeys> struckAt{};
    std::vector<std::pair<double, double>> heard; // from and to, in seconds
    const auto silence = [&](quint32 note, double now) {
        const double to =
            diesAway.test(note) ? std::min(now, struckAt[note] + kDecayingNoteSeconds) : now;
        heard.emplace_back(struckAt[note], to);
        sounding.reset(note);
    };
    for (const Event& event : m_events) {
        const double now = time.SecondsAt(event.tick);
        const int channel = static_cast<int>(event.value / kKeys);
        switch (event.kind) {
        case Kind::Tempo:
            time.Change(event.tick, event.value);
            break;
        case Kind::Program:
            programs[channel] = static_cast<int>(event.value % kKeys);
            break;
        case Kind::NoteOn:
            // A key struck again while it sounds starts a new note.
            if (sounding.test(event.value))
                silence(event.value, now);
            sounding.set(event.value);
            diesAway.set(event.value, NoteDiesAway(channel, programs[channel]));
            struckAt[event.value] = now;
            timing.hasNotes = true;
            break;
        case Kind::NoteOff:
            if (sounding.test(event.value))
                silence(event.value, now);
            break;
        }
    }
    timing.seconds = time.SecondsAt(m_endTick);
    for (quint32 note = 0; note < sounding.size(); ++note) {
        if (sounding.test(note))
            silence(note, timing.seconds);
    }
    timing.longestSilenceSeconds = LongestGap(heard, timing.seconds);
    return timing;
}
