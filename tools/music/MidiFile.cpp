/*
 * Builds Standard MIDI File bytes. Each Track collects messages at absolute ticks through helpers
 * that range-check channels and data bytes. Chunk sorts them, turns ticks into deltas and closes
 * the track at a given end tick. FileBytes writes the header and then every track closed at that
 * same tick.
 */
#include "MidiFile.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace midi {

namespace {

// Writes the lowest byteCount bytes of value, most significant first: 480 with byteCount 2 gives
// 0x01 0xE0. Higher bits are not written.
void AppendBigEndian(Bytes& out, std::uint32_t value, int byteCount) {
    for (int shift = 8 * (byteCount - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint8_t DataByte(int value) {
    if (value < 0 || value > 127)
        throw std::out_of_range("MIDI data byte out of range: " + std::to_string(value));
    return static_cast<std::uint8_t>(value);
}

std::uint8_t StatusByte(int kind, int channel) {
    if (channel < 0 || channel > 15)
        throw std::out_of_range("MIDI channel out of range: " + std::to_string(channel));
    // The message kind fills the high nibble and the channel the low one, so note-on 0x90 on
    // channel 9 gives 0x99.
    return static_cast<std::uint8_t>(kind | channel);
}

// Among events at the same tick, a note ends before anything else happens and a note starts
// only after its channel has been set up, so that repeated notes never overlap.
int OrderAtSameTick(const Bytes& message) {
    // Ranks by the high nibble: note-off 0, meta 0xFF (like any 0xF_ status) 1, program change and
    // controller 2, note-on 3.
    switch (message[0] & 0xF0) {
    case 0x80:
        return 0;
    case 0xF0:
        return 1;
    case 0x90:
        return 3;
    default:
        return 2;
    }
}

Bytes Chunk(const char* type, const Bytes& body) {
    Bytes out(type, type + 4);
    AppendBigEndian(out, static_cast<std::uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

} // namespace

// Gathers seven-bit groups from the low end, setting the top bit on all but the first, then
// appends them reversed. 480 gives groups 0x60 and 0x83 and is written 0x83 0x60. Zero gives the
// single byte 0x00.
void AppendVarLen(Bytes& out, std::uint32_t value) {
    Bytes groups{static_cast<std::uint8_t>(value & 0x7F)};
    while ((value >>= 7) != 0)
        groups.push_back(static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
    out.insert(out.end(), groups.rbegin(), groups.rend());
}

void Track::Add(int tick, Bytes message) {
    if (tick < 0)
        throw std::out_of_range("MIDI event before the start");
    events_.push_back({tick, std::move(message)});
}

void Track::NoteOn(int tick, int channel, int key, int velocity) {
    // In MIDI a note-on with velocity 0 acts as a note-off, so lower velocities are raised to 1.
    // Above 127, DataByte throws.
    Add(tick, {StatusByte(0x90, channel), DataByte(key), DataByte(std::max(velocity, 1))});
}

void Track::NoteOff(int tick, int channel, int key) {
    Add(tick, {StatusByte(0x80, channel), DataByte(key), 64});
}

void Track::ProgramChange(int tick, int channel, int program) {
    Add(tick, {StatusByte(0xC0, channel), DataByte(program)});
}

void Track::Controller(int tick, int channel, int number, int value) {
    Add(tick, {StatusByte(0xB0, channel), DataByte(number), DataByte(value)});
}

void Track::Tempo(int tick, int microsecondsPerQuarter) {
    Bytes message{0xFF, 0x51, 0x03};
    AppendBigEndian(message, static_cast<std::uint32_t>(microsecondsPerQuarter), 3);
    Add(tick, std::move(message));
}

void Track::TimeSignature(int tick, int beats, int unit) {
    const int unitPower = std::countr_zero(static_cast<unsigned>(unit));
    // The denominator is stored as a power of two, so 8 gives 3. The last two bytes set 24 MIDI
    // clocks per metronome click and 8 thirty-seconds per quarter.
    Add(tick, {0xFF, 0x58, 0x04, DataByte(beats), DataByte(unitPower), 24, 8});
}

void Track::Name(const std::string& name) {
    Bytes message{0xFF, 0x03};
    AppendVarLen(message, static_cast<std::uint32_t>(name.size()));
    message.insert(message.end(), name.begin(), name.end());
    Add(0, std::move(message));
}

Bytes Track::Chunk(int endTick) const {
    // Sorting a copy keeps Chunk const and repeatable. stable_sort keeps insertion order among
    // events of equal tick and rank.
    std::vector<Event> sorted = events_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
        if (a.tick != b.tick)
            return a.tick < b.tick;
        return OrderAtSameTick(a.message) < OrderAtSameTick(b.message);
    });
    if (!sorted.empty() && sorted.back().tick > endTick)
        throw std::out_of_range("MIDI event after the end of its track");

    Bytes body;
    int previous = 0;
    for (const Event& event : sorted) {
        AppendVarLen(body, static_cast<std::uint32_t>(event.tick - previous));
        body.insert(body.end(), event.message.begin(), event.message.end());
        previous = event.tick;
    }
    // End-of-track sits at endTick, so all tracks of a file end together.
    AppendVarLen(body, static_cast<std::uint32_t>(endTick - previous));
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    return midi::Chunk("MTrk", body);
}

Bytes FileBytes(int ticksPerQuarter, const std::vector<Track>& tracks, int endTick) {
    Bytes header;
    AppendBigEndian(header, 1, 2); // format 1: tracks played together
    AppendBigEndian(header, static_cast<std::uint32_t>(tracks.size()), 2);
    AppendBigEndian(header, static_cast<std::uint32_t>(ticksPerQuarter), 2);
    Bytes file = Chunk("MThd", header);
    for (const Track& track : tracks) {
        const Bytes chunk = track.Chunk(endTick);
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    return file;
}

} // namespace midi
