#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A small writer of Standard MIDI Files (format 1): events are collected per track in any order
// and written sorted by time.
namespace midi {

using Bytes = std::vector<std::uint8_t>;

// Appends a variable-length quantity: seven bits a byte, most significant first.
void AppendVarLen(Bytes& out, std::uint32_t value);

class Track {
public:
    void NoteOn(int tick, int channel, int key, int velocity);
    void NoteOff(int tick, int channel, int key);
    void ProgramChange(int tick, int channel, int program);
    void Controller(int tick, int channel, int number, int value);
    void Tempo(int tick, int microsecondsPerQuarter);
    void TimeSignature(int tick, int beats, int unit);
    void Name(const std::string& name);

    // The track chunk, its events sorted by time and closed by end-of-track at endTick.
    Bytes Chunk(int endTick) const;

private:
    struct Event {
        int tick;
        Bytes message;
    };
    void Add(int tick, Bytes message);

    std::vector<Event> events_;
};

// The whole file: header chunk and one chunk per track, all ending at endTick.
Bytes FileBytes(int ticksPerQuarter, const std::vector<Track>& tracks, int endTick);

} // namespace midi
