// Measures what the background music costs: the memory the player and its SoundFont take, and
// the share of one processor core that rendering each of the seven tracks takes in real time.
// The tracks are rendered offline, in buffers of 512 frames as an audio driver asks for them,
// so no sound device is needed.

#include "platform/MediaPlayer.h"

#include <QCoreApplication>
#include <QFile>
#include <QObject>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <exception>

namespace {

constexpr int kTrackCount = 7;
constexpr int kBufferFrames = 512;
constexpr double kLongestTrackSeconds = 600; // a track still playing by then never ends
constexpr double kTargetExtraMb = 40;
constexpr double kTargetCpuPercent = 5;

// The process's resident set size now and at its peak, in kB, from /proc/self/status.
struct Memory {
    long rssKb = -1;
    long peakKb = -1;
};

long StatusField(const QByteArray& line, const char* name) {
    if (!line.startsWith(name))
        return -1;
    return line.mid(qstrlen(name)).trimmed().split(' ').value(0).toLong();
}

Memory ReadMemory() {
    Memory memory;
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return memory;
    // The file tells no size, so it is read whole rather than line by line up to its end.
    for (const QByteArray& line : status.readAll().split('\n')) {
        memory.rssKb = std::max(memory.rssKb, StatusField(line, "VmRSS:"));
        memory.peakKb = std::max(memory.peakKb, StatusField(line, "VmHWM:"));
    }
    return memory;
}

void PrintMemory(const char* when, const Memory& memory) {
    std::printf("  %-34s VmRSS %8.1f MB   VmHWM %8.1f MB\n", when, memory.rssKb / 1024.0,
                memory.peakKb / 1024.0);
}

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

QString TrackPath(int number) {
    return QString(KAVOLI_SOUND_DIR "/mus%1.mid").arg(number);
}

// One track rendered from its start to its end: its length and the processor time it took.
struct TrackCost {
    double audioSeconds = 0;
    double cpuSeconds = 0;
    bool ended = false;

    double CpuPercent() const { return audioSeconds > 0 ? 100 * cpuSeconds / audioSeconds : 0; }
};

// Plays the track through the player, rendering buffer after buffer until the player tells the
// end of the track, as the game hears of it.
TrackCost RenderTrack(MediaPlayer& player, int number) {
    TrackCost cost;
    const QMetaObject::Connection connection = QObject::connect(&player, &MediaPlayer::Notify, [&] {
        if (player.NotifyValue() == MediaPlayer::NotifyResult::Successful)
            cost.ended = true;
    });
    player.SetFileName(TrackPath(number));
    player.Open();
    player.Play();
    long frames = 0;
    const double start = ProcessCpuSeconds();
    while (!cost.ended && frames < kLongestTrackSeconds * MediaPlayer::SampleRate) {
        player.RenderOffline(kBufferFrames);
        frames += kBufferFrames;
        QCoreApplication::sendPostedEvents(&player);
    }
    cost.cpuSeconds = ProcessCpuSeconds() - start;
    cost.audioSeconds = static_cast<double>(frames) / MediaPlayer::SampleRate;
    QObject::disconnect(connection);
    player.Stop();
    return cost;
}

void PrintLoad() {
    QFile loadFile("/proc/loadavg");
    if (loadFile.open(QIODevice::ReadOnly))
        std::printf("Load average: %s", loadFile.readLine().constData());
}

const char* Verdict(bool met) {
    return met ? "met" : "NOT met";
}

int Measure() {
    std::printf("Music cost, SoundFont %s, tracks in %s\n\n", MediaPlayer::DefaultSoundFont,
                KAVOLI_SOUND_DIR);

    std::printf("Memory\n");
    const Memory before = ReadMemory();
    PrintMemory("before the player:", before);
    MediaPlayer player(MediaPlayer::Output::Offline, MediaPlayer::DefaultSoundFont);
    player.SetFileName(TrackPath(0));
    player.Open();
    PrintMemory("after Open (SoundFont loaded):", ReadMemory());

    std::printf("\nProcessor time, %d-frame buffers at %d Hz\n", kBufferFrames,
                MediaPlayer::SampleRate);
    bool allEnded = true;
    double worstPercent = 0;
    int worstTrack = 0;
    Memory afterTracks;
    for (int number = 0; number < kTrackCount; ++number) {
        const TrackCost cost = RenderTrack(player, number);
        std::printf("  mus%d.mid  %7.1f s of music  %7.3f s CPU  %6.2f %% of one core%s\n", number,
                    cost.audioSeconds, cost.cpuSeconds, cost.CpuPercent(),
                    cost.ended ? "" : "  (no end of track seen)");
        allEnded = allEnded && cost.ended;
        if (cost.CpuPercent() > worstPercent) {
            worstPercent = cost.CpuPercent();
            worstTrack = number;
        }
        if (number == 0)
            afterTracks = ReadMemory();
    }
    std::printf("  worst: mus%d.mid, %.2f %% of one core; target under %.0f %%: %s\n", worstTrack,
                worstPercent, kTargetCpuPercent, Verdict(worstPercent < kTargetCpuPercent));

    std::printf("\nMemory after rendering\n");
    PrintMemory("after the whole of mus0.mid:", afterTracks);
    const Memory end = ReadMemory();
    PrintMemory("after all seven tracks:", end);
    const double extraMb = static_cast<double>(end.peakKb - before.rssKb) / 1024.0;
    std::printf("  extra for the music (peak - before): %.1f MB; target under %.0f MB: %s\n",
                extraMb, kTargetExtraMb, Verdict(extraMb < kTargetExtraMb));

    std::printf("\nIdle game: the player has no timer of its own, and a stopped player holds no\n"
                "audio thread (Stop lets the audio driver go), so music off costs no processor "
                "time.\n\n");
    PrintLoad();

    if (before.rssKb < 0 || end.peakKb < 0) {
        std::fprintf(stderr, "music_cost: /proc/self/status tells no VmRSS or VmHWM\n");
        return 1;
    }
    if (!allEnded) {
        std::fprintf(stderr, "music_cost: a track did not come to its end\n");
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        return Measure();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "music_cost: %s\n", error.what());
        return 1;
    }
}
