// The seven background-music files that make_music writes into the program's snd folder: each
// must be a well-formed Standard MIDI File of the right length, and must sound through
// FluidSynth with the General MIDI SoundFont, neither silent nor distorted.

#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Instantiated as mus0 to mus6 through Range(0, kTrackCount).
constexpr int kTrackCount = 7;

// KAVOLI_SOUND_DIR comes in as a string macro, so 3 gives "<dir>/mus3.mid".
std::string TrackPath(int number) {
    return std::string(KAVOLI_SOUND_DIR) + "/mus" + std::to_string(number) + ".mid";
}

// A file that cannot be opened reads as an empty vector, and Read treats empty as missing.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// --- Reading a Standard MIDI File ---------------------------------------------------------

struct MidiEvent {
    // Absolute tick, the sum of all delta times so far in the track.
    long tick = 0;
    std::uint8_t status = 0; // 0xFF for a meta event
    std::uint8_t data1 = 0;  // meta type for a meta event
    // Second data byte; it stays 0 for one-byte channel messages and for meta and sysex events.
    std::uint8_t data2 = 0;
    // Payload of a meta or sysex event, read using its length prefix.
    std::vector<std::uint8_t> metaData;
};

struct MidiFile {
    int format = 0;
    // Ticks per quarter note when bit 15 is clear; IsWellFormedFormatOneFile checks that bit and
    // the range.
    int division = 0;
    std::vector<std::vector<MidiEvent>> tracks;
};

// Reads bytes in order; running past the end throws, so that a chunk or event whose length
// points outside the file is caught.
class ByteReader {
public:
    // Only the end is checked against the file, so a chunk whose declared length overruns the file
    // throws here before any byte is read.
    ByteReader(const std::vector<std::uint8_t>& bytes, std::size_t begin, std::size_t end)
        : bytes_(bytes)
        , at_(begin)
        , end_(end) {
        if (end > bytes.size())
            throw std::runtime_error("chunk runs past the end of the file");
    }
    bool AtEnd() const { return at_ == end_; }
    std::size_t Position() const { return at_; }
    std::uint8_t Byte() {
        if (at_ >= end_)
            throw std::runtime_error("read past the end of a chunk");
        return bytes_[at_++];
    }
    // For example, the bytes 00 00 01 E0 read with count 4 give 480.
    std::uint32_t BigEndian(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value = value << 8 | Byte();
        return value;
    }
    // Seven bits per byte, most significant first, with the high bit meaning more bytes follow;
    // 0x81 0x00 gives 128, and a fifth byte throws.
    std::uint32_t VarLen() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t byte = Byte();
            value = value << 7 | (byte & 0x7F);
            if ((byte & 0x80) == 0)
                return value;
        }
        throw std::runtime_error("variable-length quantity longer than four bytes");
    }
    std::string Tag() {
        std::string tag;
        for (int i = 0; i < 4; ++i)
            tag += static_cast<char>(Byte());
        return tag;
    }

private:
    // Held by reference, so the byte vector must outlive the reader.
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_;
    std::size_t end_;
};

// Program change (0xC0) and channel pressure (0xD0) carry one data byte; every other channel
// message carries two.
int DataBytes(std::uint8_t status) {
    const int kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// One track chunk's events; the last must be end-of-track and end the chunk exactly.
std::vector<MidiEvent> ReadTrack(ByteReader& reader) {
    std::vector<MidiEvent> events;
    long tick = 0;
    // Last channel status seen, reused when an event begins with a data byte.
    std::uint8_t running = 0;
    while (!reader.AtEnd()) {
        // The check runs before each further event, so anything after an end-of-track (meta type
        // 0x2F) throws.
        if (!events.empty() && events.back().status == 0xFF && events.back().data1 == 0x2F)
            throw std::runtime_error("events after end-of-track");
        MidiEvent event;
        tick += reader.VarLen();
        event.tick = tick;
        std::uint8_t first = reader.Byte();
        // Meta (0xFF) and sysex (0xF0, 0xF7) events are length-prefixed and leave the running
        // status unchanged.
        if (first == 0xFF || first == 0xF0 || first == 0xF7) {
            event.status = first;
            if (first == 0xFF)
                event.data1 = reader.Byte();
            const std::uint32_t length = reader.VarLen();
            for (std::uint32_t i = 0; i < length; ++i)
                event.metaData.push_back(reader.Byte());
        } else {
            // A set high bit starts a new status; otherwise the byte is the first data byte under
            // the running status.
            if (first & 0x80) {
                running = first;
                first = reader.Byte();
            } else if (running == 0) {
                throw std::runtime_error("data byte without a status");
            }
            event.status = running;
            event.data1 = first;
            if (DataBytes(running) == 2)
                event.data2 = reader.Byte();
            // data2 is 0 for one-byte messages, so the OR then tests only data1.
            if ((event.data1 | event.data2) & 0x80)
                throw std::runtime_error("data byte above 127");
        }
        events.push_back(std::move(event));
    }
    // An empty track chunk throws here as well.
    if (events.empty() || events.back().status != 0xFF || events.back().data1 != 0x2F)
        throw std::runtime_error("track does not end with end-of-track");
    return events;
}

MidiFile ReadMidiFile(const std::vector<std::uint8_t>& bytes) {
    // Capped at 14 bytes, so a short file throws inside Byte instead of reading beyond the header.
    ByteReader header(bytes, 0, std::min<std::size_t>(bytes.size(), 14));
    if (header.Tag() != "MThd" || header.BigEndian(4) != 6)
        throw std::runtime_error("no MThd header of length 6");
    MidiFile file;
    file.format = static_cast<int>(header.BigEndian(2));
    const std::uint32_t trackCount = header.BigEndian(2);
    file.division = static_cast<int>(header.BigEndian(2));
    // Always 14 here: chunks follow the six header bytes.
    std::size_t at = header.Position();
    while (at < bytes.size()) {
        // The eight-byte chunk header is a tag and a length; fewer than eight remaining bytes
        // throw in the constructor.
        ByteReader chunkHeader(bytes, at, at + 8);
        const std::string tag = chunkHeader.Tag();
        const std::uint32_t length = chunkHeader.BigEndian(4);
        if (tag != "MTrk")
            throw std::runtime_error("unexpected chunk " + tag);
        ByteReader body(bytes, at + 8, at + 8 + length);
        file.tracks.push_back(ReadTrack(body));
        // Chunks are back to back, so the next one starts right after this body.
        at += 8 + length;
    }
    // Checked against the header's count, so both a missing and an extra chunk fail.
    if (file.tracks.size() != trackCount)
        throw std::runtime_error("header names " + std::to_string(trackCount) +
                                 " tracks, file has " + std::to_string(file.tracks.size()));
    return file;
}

bool IsNoteOn(const MidiEvent& e) {
    // A note-on with velocity 0 is a release, as IsNoteOff also treats it.
    return (e.status & 0xF0) == 0x90 && e.data2 > 0;
}
bool IsNoteOff(const MidiEvent& e) {
    return (e.status & 0xF0) == 0x80 || ((e.status & 0xF0) == 0x90 && e.data2 == 0);
}
int Channel(const MidiEvent& e) {
    return e.status & 0x0F;
}

// Seconds from the start to the last event of any track, following the tempo map.
double DurationSeconds(const MidiFile& file) {
    // Default tempo of 500000 microseconds per quarter (120 bpm) from tick 0. A file tempo at tick
    // 0 sorts after it because the sort is stable, which leaves the default a zero-length segment.
    std::vector<std::pair<long, double>> tempo{{0, 500000.0}};
    long lastTick = 0;
    for (const auto& track : file.tracks) {
        // back() is always valid, because ReadTrack never returns an empty track.
        lastTick = std::max(lastTick, track.back().tick);
        for (const MidiEvent& e : track)
            if (e.status == 0xFF && e.data1 == 0x51 && e.metaData.size() == 3)
                tempo.push_back(
                    {e.tick, (e.metaData[0] << 16) | (e.metaData[1] << 8) | e.metaData[2]});
    }
    std::stable_sort(tempo.begin(), tempo.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    double seconds = 0;
    for (std::size_t i = 0; i < tempo.size(); ++i) {
        // A segment ends at the next tempo change or at the last tick, whichever comes first;
        // changes past the last tick add nothing.
        const long until = i + 1 < tempo.size() ? std::min(tempo[i + 1].first, lastTick) : lastTick;
        if (until > tempo[i].first)
            seconds += (until - tempo[i].first) * tempo[i].second / 1e6 / file.division;
    }
    return seconds;
}

// --- Rendering through FluidSynth -----------------------------------------------------------

struct Loudness {
    double seconds = 0;
    // Taken over every left and right sample together.
    double rms = 0;
    double clippedShare = 0;        // share of samples beyond full scale
    double longestQuietSeconds = 0; // longest run of near-silence
};

constexpr int kRate = 44100;

// Measures rendered stereo frames as they come.
class LoudnessMeter {
public:
    // One stereo frame; a window closes every 11025 frames, and a trailing partial window is never
    // judged for quietness.
    void Add(float left, float right) {
        for (float sample : {left, right}) {
            sumSquares_ += sample * sample;
            windowSquares_ += sample * sample;
            clipped_ += std::fabs(sample) > 1.0f;
        }
        if (++frames_ % kWindowFrames == 0)
            CloseWindow();
    }

    Loudness Result() const {
        Loudness result;
        result.seconds = static_cast<double>(frames_) / kRate;
        // There are two samples per frame, hence the division by 2*frames.
        result.rms = frames_ > 0 ? std::sqrt(sumSquares_ / (2.0 * frames_)) : 0;
        result.clippedShare = frames_ > 0 ? static_cast<double>(clipped_) / (2.0 * frames_) : 0;
        result.longestQuietSeconds = longestQuiet_;
        return result;
    }

private:
    static constexpr double kWindowSeconds = 0.25;
    static constexpr int kWindowFrames = static_cast<int>(kRate * kWindowSeconds);
    static constexpr double kQuietLevel = 0.001; // about -60 dB full scale

    // A window whose RMS is below kQuietLevel extends the quiet run by 0.25 s, and any louder
    // window resets it; eight quiet windows in a row make 2.0 s.
    void CloseWindow() {
        const bool quiet = std::sqrt(windowSquares_ / (2.0 * kWindowFrames)) < kQuietLevel;
        quietRun_ = quiet ? quietRun_ + kWindowSeconds : 0;
        longestQuiet_ = std::max(longestQuiet_, quietRun_);
        windowSquares_ = 0;
    }

    long frames_ = 0;
    long clipped_ = 0;
    double sumSquares_ = 0;
    double windowSquares_ = 0;
    double quietRun_ = 0;
    double longestQuiet_ = 0;
};

// The deleter function is a template argument, so each unique_ptr calls the matching FluidSynth
// delete with no stored state.
template <typename T, void (*Delete)(T*)> struct Deleter {
    void operator()(T* p) const { Delete(p); }
};
using Settings =
    std::unique_ptr<fluid_settings_t, Deleter<fluid_settings_t, delete_fluid_settings>>;
using Synth = std::unique_ptr<fluid_synth_t, Deleter<fluid_synth_t, delete_fluid_synth>>;
using Player = std::unique_ptr<fluid_player_t, Deleter<fluid_player_t, delete_fluid_player>>;

// The player's status turns to done only some seconds after the music has faded, so the end of
// the file is told by its ticks.
bool PlayerFinished(fluid_player_t* player) {
    // A total of 0 or less is not trusted, and only the player status decides then.
    const int total = fluid_player_get_total_ticks(player);
    return fluid_player_get_status(player) != FLUID_PLAYER_PLAYING ||
           (total > 0 && fluid_player_get_current_tick(player) >= total);
}

// Plays the file offline, as fast as the machine can, with no audio driver, and measures it.
Loudness Render(const std::string& path) {
    constexpr int kBlock = 1024;
    // 300 s is 13,230,000 frames, which bounds the loop if the player never reports finishing.
    constexpr long kMaxFrames = 300L * kRate;

    // Clearing the log function at every level keeps FluidSynth messages out of the test output.
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
        fluid_set_log_function(level, nullptr, nullptr);
    Settings settings(new_fluid_settings());
    fluid_settings_setnum(settings.get(), "synth.sample-rate", kRate);
    // Sample timing makes the player advance with the frames rendered rather than the wall clock,
    // so fast offline rendering keeps the music's timing.
    fluid_settings_setstr(settings.get(), "player.timing-source", "sample");
    Synth synth(new_fluid_synth(settings.get()));
    if (fluid_synth_sfload(synth.get(), KAVOLI_SOUNDFONT, 1) == FLUID_FAILED)
        throw std::runtime_error("cannot load the SoundFont " KAVOLI_SOUNDFONT);
    // Declared after synth, so it is destroyed before the synth it plays into.
    Player player(new_fluid_player(synth.get()));
    if (fluid_player_add(player.get(), path.c_str()) != FLUID_OK ||
        fluid_player_play(player.get()) != FLUID_OK)
        throw std::runtime_error("FluidSynth cannot play " + path);

    std::vector<float> left(kBlock), right(kBlock);
    LoudnessMeter meter;
    // The check comes before each block, so the last block may run up to 1023 frames past the end.
    for (long frames = 0; !PlayerFinished(player.get()) && frames < kMaxFrames; frames += kBlock) {
        // Offset 0 and increment 1 fill the separate left and right buffers contiguously.
        fluid_synth_write_float(synth.get(), kBlock, left.data(), 0, 1, right.data(), 0, 1);
        for (int i = 0; i < kBlock; ++i)
            meter.Add(left[i], right[i]);
    }
    return meter.Result();
}

// --- The table of tracks --------------------------------------------------------------------

class MusicTrack : public ::testing::TestWithParam<int> {
protected:
    std::string Path() const { return TrackPath(GetParam()); }

    MidiFile Read() const {
        const std::vector<std::uint8_t> bytes = ReadFile(Path());
        // An empty read stands for a missing file, since ReadFile does not report open failures.
        if (bytes.empty())
            throw std::runtime_error("missing or empty: " + Path());
        return ReadMidiFile(bytes);
    }
};

TEST_P(MusicTrack, IsWellFormedFormatOneFile) {
    MidiFile file;
    // Only this test wraps Read in an assertion; elsewhere a throw fails the test as an exception.
    ASSERT_NO_THROW(file = Read()) << Path();
    EXPECT_EQ(file.format, 1);
    EXPECT_GE(file.tracks.size(), 3u) << "a tempo track and at least two instruments";
    // Bit 15 set would mean SMPTE frames instead of ticks per quarter.
    EXPECT_EQ(file.division & 0x8000, 0) << "ticks per quarter note, not SMPTE time";
    EXPECT_GE(file.division, 24);
    EXPECT_LE(file.division, 3840);
}

TEST_P(MusicTrack, EveryNoteIsReleasedOnceAndNeverRestruck) {
    const MidiFile file = Read();
    int notes = 0;
    for (const auto& track : file.tracks) {
        // Kept per track, so a note struck in one track and released in another counts as hanging.
        std::set<std::pair<int, int>> sounding; // channel, key
        for (const MidiEvent& e : track) {
            const std::pair<int, int> key{Channel(e), e.data1};
            if (IsNoteOn(e)) {
                // insert reports false when the key is already sounding.
                EXPECT_TRUE(sounding.insert(key).second)
                    << "key " << key.second << " struck again while sounding at tick " << e.tick;
                ++notes;
            } else if (IsNoteOff(e)) {
                EXPECT_EQ(sounding.erase(key), 1u)
                    << "key " << key.second << " released without being struck at tick " << e.tick;
            }
        }
        EXPECT_TRUE(sounding.empty()) << sounding.size() << " notes left hanging";
    }
    // Counted over all tracks together.
    EXPECT_GT(notes, 100);
}

TEST_P(MusicTrack, UsesSeveralChannelsEachWithItsInstrumentSetFirst) {
    const MidiFile file = Read();
    std::set<int> channels, programs;
    // Only the first program change of each channel is kept.
    std::map<int, long> programTick; // channel -> tick of its program change
    for (const auto& track : file.tracks)
        for (const MidiEvent& e : track)
            if ((e.status & 0xF0) == 0xC0 && !programTick.count(Channel(e))) {
                programTick[Channel(e)] = e.tick;
                programs.insert(e.data1);
            }
    for (const auto& track : file.tracks)
        for (const MidiEvent& e : track) {
            if (!IsNoteOn(e))
                continue;
            channels.insert(Channel(e));
            // Channel 9 (GM percussion) needs no program change.
            if (Channel(e) != 9) {
                ASSERT_TRUE(programTick.count(Channel(e)))
                    << "channel " << Channel(e) << " has no instrument";
                // A note at the same tick as its program change passes.
                EXPECT_LE(programTick[Channel(e)], e.tick)
                    << "note before its instrument is chosen";
            }
        }
    // More than one channel must strike notes, and there must be more than one distinct first
    // program.
    EXPECT_GT(channels.size(), 1u);
    EXPECT_GT(programs.size(), 1u);
}

TEST_P(MusicTrack, LastsBetween45And120Seconds) {
    const double seconds = DurationSeconds(Read());
    EXPECT_GE(seconds, 45.0);
    EXPECT_LE(seconds, 120.0);
}

TEST_P(MusicTrack, SoundsThroughFluidSynthWithoutSilenceOrClipping) {
    const Loudness loudness = Render(Path());
    // Fewer than 45 rendered seconds means the player finished before the music could have.
    EXPECT_GE(loudness.seconds, 45.0) << "FluidSynth stopped early";
    EXPECT_GT(loudness.rms, 0.003) << "too quiet";
    EXPECT_LT(loudness.clippedShare, 0.0005) << "clipping";
    // This allows at most eight quiet 0.25 s windows in a row.
    EXPECT_LE(loudness.longestQuietSeconds, 2.0) << "a long silence";
}

INSTANTIATE_TEST_SUITE_P(music, MusicTrack, ::testing::Range(0, kTrackCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "mus" + std::to_string(info.param);
                         });

} // namespace
