#pragma once

// Small MIDI files made byte by byte, for the media player's tests and measurements.

#include <QByteArray>

inline QByteArray BigEndian(quint32 value, int count) {
    QByteArray bytes;
    for (int shift = 8 * (count - 1); shift >= 0; shift -= 8)
        bytes += static_cast<char>(value >> shift & 0xFF);
    return bytes;
}

inline QByteArray VarLen(quint32 value) {
    QByteArray bytes(1, static_cast<char>(value & 0x7F));
    while (value >>= 7)
        bytes.prepend(static_cast<char>(0x80 | (value & 0x7F)));
    return bytes;
}

inline QByteArray Chunk(const char* tag, const QByteArray& body) {
    return tag + BigEndian(body.size(), 4) + body;
}

inline QByteArray Header(int tracks, int division, int format = 0) {
    return Chunk("MThd", BigEndian(format, 2) + BigEndian(tracks, 2) + BigEndian(division, 2));
}

// At 480 ticks a quarter note and the default tempo of 120 a minute, 960 ticks are a second.
constexpr int kDivision = 480;
constexpr int kTicksPerSecond = 960;

// A file of one track with these events.
inline QByteArray Track(const QByteArray& events) {
    return Header(1, kDivision) + Chunk("MTrk", events);
}

// One note-on after another, all at tick 0 (running status, three bytes each), then the end of
// the track a second later: `notes` + 3 events in all.
inline QByteArray BurstFile(int notes) {
    QByteArray events = QByteArray::fromHex("00C000"
                                            "00903C40");
    for (int note = 0; note < notes; ++note)
        events += QByteArray(1, '\0') + char(24 + note % 80) + char(1 + note % 126);
    return Track(events + QByteArray::fromHex("8770FF2F00"));
}
