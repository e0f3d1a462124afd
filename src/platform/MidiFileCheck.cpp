#include "platform/MidiFileCheck.h"

#include <limits>

namespace {

// Reads the bytes of one chunk from its start; every read fails past the chunk's end.
class ChunkReader {
public:
    ChunkReader(const QByteArray& bytes, qsizetype begin, qsizetype end)
        : m_bytes(bytes)
        , m_at(begin)
        , m_end(end) {}

    bool AtEnd() const { return m_at >= m_end; }

    std::optional<quint8> Byte() {
        if (AtEnd())
            return std::nullopt;
        return static_cast<quint8>(m_bytes[m_at++]);
    }

    // A variable-length number: at most four bytes, as FluidSynth reads no more.
    std::optional<quint32> VarLen() {
        quint32 value = 0;
        for (int count = 0; count < 4; ++count) {
            const std::optional<quint8> byte = Byte();
            if (!byte)
                return std::nullopt;
            value = value << 7 | (*byte & 0x7F);
            if (!(*byte & 0x80))
                return value;
        }
        return std::nullopt;
    }

    // Moves over `count` bytes, or fails when they run past the chunk's end.
    bool Skip(quint32 count) {
        if (count > m_end - m_at)
            return false;
        m_at += count;
        return true;
    }

    // A data byte of a channel message (below 0x80).
    std::optional<quint8> DataByte() {
        const std::optional<quint8> byte = Byte();
        if (!byte || *byte & 0x80)
            return std::nullopt;
        return byte;
    }

private:
    const QByteArray& m_bytes;
    qsizetype m_at;
    qsizetype m_end;
};

quint32 BigEndian(const QByteArray& bytes, qsizetype at, int count) {
    quint32 value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | static_cast<quint8>(bytes[at + i]);
    return value;
}

// The length a meta event of `type` must have, where FluidSynth requires one.
std::optional<quint32> RequiredMetaLength(quint8 type) {
    switch (type) {
    case 0x2F: // end of track
        return 0;
    case 0x51: // tempo
        return 3;
    case 0x54: // SMPTE offset
        return 5;
    case 0x58: // time signature
        return 4;
    case 0x59: // key signature
        return 2;
    default:
        return std::nullopt;
    }
}

// Reads a meta event after its status byte. False when it is malformed; `ended` tells the end
// of the track, after which FluidSynth skips the rest of the chunk. A tempo change goes to
// `timing`.
bool ReadMetaEvent(ChunkReader& reader, qint64 tick, bool& ended, MidiTimingReader& timing) {
    const std::optional<quint8> type = reader.DataByte();
    const std::optional<quint32> length = reader.VarLen();
    if (!type || !length)
        return false;
    const std::optional<quint32> required = RequiredMetaLength(*type);
    if (required && *length != *required)
        return false;
    ChunkReader data = reader;
    if (!reader.Skip(*length))
        return false;
    if (*type == 0x51) {
        quint32 tempo = 0;
        for (int i = 0; i < 3; ++i)
            tempo = tempo << 8 | *data.Byte();
        if (tempo == 0) // it would stop the clock
            return false;
        timing.Tempo(tick, tempo);
    }
    ended = *type == 0x2F;
    return true;
}

// Whether the events of one track chunk are whole and of kinds FluidSynth reads, its running
// statuses defined, and its length in ticks within FluidSynth's count. Its events are counted
// into `events`; its notes, program changes, tempo changes and end go to `timing`.
bool ReadTrack(const QByteArray& bytes, qsizetype begin, qsizetype end, int& events,
               MidiTimingReader& timing) {
    ChunkReader reader(bytes, begin, end);
    qint64 ticks = 0;
    int running = 0; // a channel status; none (0) at the start and after meta and system events
    bool ended = false;
    while (!ended && !reader.AtEnd()) {
        const std::optional<quint32> delta = reader.VarLen();
        if (!delta || ++events > kMaxMidiEvents)
            return false;
        ticks += *delta;
        if (ticks > std::numeric_limits<int>::max())
            return false;
        const std::optional<quint8> byte = reader.Byte();
        if (!byte)
            return false;
        int status = *byte;
        std::optional<quint8> data[2];
        int dataBytesRead = 0;
        if (status < 0x80) { // running status: the byte is the first data byte
            if (running == 0)
                return false;
            status = running;
            data[dataBytesRead++] = byte;
        }
        if (status == 0xFF) {
            running = 0;
            if (!ReadMetaEvent(reader, ticks, ended, timing))
                return false;
        } else if (status == 0xF0) {
            running = 0;
            const std::optional<quint32> length = reader.VarLen();
            if (!length || !reader.Skip(*length))
                return false;
        } else if (status > 0xF0) {
            return false; // escapes and system messages: FluidSynth refuses the whole file
        } else {
            running = status;
            const int kind = status & 0xF0;
            const int dataBytes = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
            for (int i = dataBytesRead; i < dataBytes; ++i)
                if (!(data[i] = reader.DataByte()))
                    return false;
            if (kind == 0x80 || kind == 0x90)
                timing.Note(ticks, status & 0x0F, *data[0], kind == 0x90 && *data[1] > 0);
            else if (kind == 0xC0)
                timing.Program(ticks, status & 0x0F, *data[0]);
        }
    }
    timing.TrackEnd(ticks);
    return true;
}

} // namespace

std::optional<PlayableMidi> PlayableMidiFile(const QByteArray& bytes) {
    if (bytes.size() < 14 || !bytes.startsWith("MThd") || BigEndian(bytes, 4, 4) != 6)
        return std::nullopt;
    const quint32 format = BigEndian(bytes, 8, 2);
    const quint32 tracks = BigEndian(bytes, 10, 2);
    const quint32 division = BigEndian(bytes, 12, 2);
    if (format > 2 || tracks == 0 || tracks > kMaxMidiTracks || division == 0 || division >= 0x8000)
        return std::nullopt;

    PlayableMidi playable{bytes.left(14), {}};
    MidiTimingReader timing(static_cast<int>(division));
    quint32 tracksFound = 0;
    int events = 0;
    // FluidSynth reads no further than the last track the header names: what follows (padding
    // to a block, a line end) does not matter.
    for (qsizetype at = 14; tracksFound < tracks;) {
        if (bytes.size() - at < 8)
            return std::nullopt;
        const qint64 length = BigEndian(bytes, at + 4, 4);
        if (length > bytes.size() - at - 8)
            return std::nullopt;
        const qsizetype next = at + 8 + length;
        if (bytes.mid(at, 4) == "MTrk") {
            if (!ReadTrack(bytes, at + 8, next, events, timing))
                return std::nullopt;
            playable.bytes += bytes.mid(at, next - at);
            ++tracksFound;
        }
        at = next;
    }
    playable.timing = timing.Measure();
    return playable;
}
