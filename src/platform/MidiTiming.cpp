#include "platform/MidiTiming.h"

#include <algorithm>
#include <bitset>

namespace {

// Microseconds a quarter note until a tempo change: 120 quarter notes a minute.
constexpr quint32 kDefaultTempo = 500000;

constexpr int kChannels = 16;
constexpr int kKeys = 128;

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

} // namespace

MidiTimingReader::MidiTimingReader(int division)
    : m_division(division) {}

void MidiTimingReader::Note(qint64 tick, int channel, int key, bool on) {
    m_events.push_back(
        {tick, on ? Kind::NoteOn : Kind::NoteOff, static_cast<quint32>(channel * kKeys + key)});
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
    std::bitset<kChannels * kKeys> sounding;
    double silentSince = 0;
    for (const Event& event : m_events) {
        const double now = time.SecondsAt(event.tick);
        switch (event.kind) {
        case Kind::Tempo:
            time.Change(event.tick, event.value);
            break;
        case Kind::NoteOn:
            if (sounding.none())
                timing.longestSilenceSeconds =
                    std::max(timing.longestSilenceSeconds, now - silentSince);
            sounding.set(event.value);
            timing.hasNotes = true;
            break;
        case Kind::NoteOff:
            if (!sounding.test(event.value))
                break;
            sounding.reset(event.value);
            if (sounding.none())
                silentSince = now;
            break;
        }
    }
    timing.seconds = time.SecondsAt(m_endTick);
    if (sounding.none())
        timing.longestSilenceSeconds =
            std::max(timing.longestSilenceSeconds, timing.seconds - silentSince);
    return timing;
}
