// Measures what switching the music costs the GUI thread and what a failed start leaves behind:
//
// - Failed open: the threads of the process and its resident memory before the first open
//   and after each of three opens that fail because no audio output opens.
// - Stop and open while a track with every note at tick 0 plays: how long Stop, and Open of
//   another track, take while the audio thread works through the burst. The track is the
//   largest the player takes (100,000 events, 300 kB); tracks of 1 MB and 5 MB are tried too.
//   Each command must return within 50 ms, every round: the output says PASS or FAIL for each,
//   and the exit status is 1 when one fails.
//
// The audio output is ALSA's: a configuration with no sound card for the failed opens, and
// ALSA's null device for the plays, so no sound card is needed and nothing is heard.

#include "platform/MediaPlayer.h"
#include "platform/MidiBytes.h"
#include "platform/MidiFileCheck.h"
#include "platform/TestAudioOutputs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

namespace {

constexpr int kRounds = 10;
// The longest that Stop, or Open of another track, may take while a burst plays.
constexpr double kBoundMs = 50;

// A short organ note, then the end of the track.
QByteArray ShortFile() {
    return Track(QByteArray::fromHex("00903C40"
                                     "8360803C40"
                                     "00FF2F00"));
}

QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
    return path;
}

// A field of /proc/self/status in MB: "VmRSS" (all resident memory), "RssAnon" (the process's
// own memory) or "RssFile" (pages of mapped files, such as libraries, shared with others).
double StatusMb(const QByteArray& field) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

void PrintThreadsAndMemory(const char* when) {
    std::printf("  %-24s %2d threads  VmRSS %6.1f MB  RssAnon %6.1f MB  RssFile %6.1f MB\n", when,
                ThreadCount(), StatusMb("VmRSS"), StatusMb("RssAnon"), StatusMb("RssFile"));
}

double Milliseconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void MeasureFailedOpen(TestAudioOutputs& outputs, const QString& track) {
    outputs.UseNoDevice();
    std::printf("Failed open (no audio output)\n");
    PrintThreadsAndMemory("before the first open:");
    MediaPlayer player;
    player.SetFileName(track);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        try {
            player.Open();
            std::printf("  the open did not fail: an audio output opened\n");
            return;
        } catch (const MediaPlayerError& error) {
            PrintThreadsAndMemory(qPrintable(QString("after failed open %1:").arg(attempt)));
            if (attempt == 1)
                std::printf("  (error %d: %s)\n", error.Code(), qPrintable(error.Message()));
        }
    }
}

struct Latency {
    std::vector<double> stop;
    std::vector<double> open;
};

// Prints the median and the largest of `times` with PASS when the largest is within the bound,
// FAIL when it is not; returns whether it is.
bool PrintTimesAgainstBound(const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    const bool pass = times.back() <= kBoundMs;
    std::printf("  %-36s median %8.1f ms   max %8.1f ms   %s (bound %.0f ms)\n", what,
                times[times.size() / 2], times.back(), pass ? "PASS" : "FAIL", kBoundMs);
    return pass;
}

// False when a command took longer than the bound, or when a track the player is to take is
// refused.
bool MeasureBurst(const QTemporaryDir& dir, const QString& shortTrack, int events) {
    const QByteArray bytes = BurstFile(events - 3);
    const QString burst = Write(dir, QString("burst%1.mid").arg(events), bytes);
    const QByteArray label =
        QString("%1 events, %2 kB").arg(events).arg(bytes.size() / 1024).toUtf8();
    MediaPlayer player;
    Latency latency;
    for (int round = 0; round < kRounds; ++round) {
        for (const bool measureOpen : {false, true}) {
            player.SetFileName(burst);
            try {
                player.Open();
            } catch (const MediaPlayerError& error) {
                std::printf("  %s: refused at open (code %d: %s)\n", label.constData(),
                            error.Code(), qPrintable(error.Message()));
                return events > kMaxMidiEvents; // one the player takes must be measured
            }
            player.Play();
            QThread::msleep(300); // the audio thread is inside the burst by now
            QElapsedTimer timer;
            timer.start();
            if (measureOpen) {
                player.SetFileName(shortTrack);
                player.Open();
                latency.open.push_back(Milliseconds(timer));
            } else {
                player.Stop();
                latency.stop.push_back(Milliseconds(timer));
            }
        }
    }
    std::printf("  %s, every note at tick 0 (%d rounds):\n", label.constData(), kRounds);
    const bool stopPasses = PrintTimesAgainstBound("Stop during the burst:", latency.stop);
    const bool openPasses =
        PrintTimesAgainstBound("Open of another track during it:", latency.open);
    player.Stop();
    return stopPasses && openPasses;
}

int Measure() {
    QTemporaryDir dir;
    if (!dir.isValid())
        throw std::runtime_error("no temporary folder");
    TestAudioOutputs outputs;
    const QString shortTrack = Write(dir, "short.mid", ShortFile());

    MeasureFailedOpen(outputs, shortTrack);

    std::printf("\nStop and Open while a burst plays (ALSA null device)\n");
    outputs.UseNullDevice();
    bool pass = true;
    for (const int events : {kMaxMidiEvents, 350000, 1750000})
        pass = MeasureBurst(dir, shortTrack, events) && pass;

    QFile load("/proc/loadavg");
    if (load.open(QIODevice::ReadOnly))
        std::printf("\nLoad average: %s", load.readLine().constData());
    std::printf("\n%s: Stop and Open %s within %.0f ms during every burst\n",
                pass ? "PASS" : "FAIL", pass ? "return" : "do not all return", kBoundMs);
    return pass ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        return Measure();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "music_latency: %s\n", error.what());
        return 1;
    }
}
