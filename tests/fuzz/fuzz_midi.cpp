// The track check and FluidSynth through the real media player, rendered offline: an input is
// opened as a track file; one that opens is played for a few thousand frames. FluidSynth must
// take every file that opens: it reads the file at the play's first frames, and a file it drops
// ends the play with a failure notice, which is a fault of the check. Nothing may crash.

#include "platform/MediaPlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kBlockFrames = 1024;
constexpr int kBlocks = 4;

struct Fuzzing {
    Fuzzing(int& argc, char** argv)
        : app(argc, argv)
        , trackPath(QDir::temp().filePath(
              QStringLiteral("fuzz_midi-%1.mid").arg(QCoreApplication::applicationPid())))
        , player(MediaPlayer::Output::Offline, MediaPlayer::DefaultSoundFont) {
        QObject::connect(&player, &MediaPlayer::Notify, [this] {
            if (player.NotifyValue() == MediaPlayer::NotifyResult::Failure)
                dropped = true;
        });
    }

    QCoreApplication app;
    QString trackPath; // written for each input and removed once it is opened
    // One player for every input, so that the SoundFont is loaded once.
    MediaPlayer player;
    bool dropped = false;
};

// Lives until the process ends: libFuzzer ends it with exit(), under which Qt's objects are not
// to be taken down.
Fuzzing* fuzzing = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzing = new Fuzzing(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QFile file(fuzzing->trackPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
    file.close();

    MediaPlayer& player = fuzzing->player;
    player.SetFileName(fuzzing->trackPath);
    bool opened = true;
    try {
        player.Open();
    } catch (const MediaPlayerError&) {
        opened = false; // refused at open: the game shows the error dialog
    }
    QFile::remove(fuzzing->trackPath);
    if (!opened)
        return 0;
    fuzzing->dropped = false;
    player.Play();
    for (int block = 0; block < kBlocks && !fuzzing->dropped; ++block) {
        player.RenderOffline(kBlockFrames);
        QCoreApplication::sendPostedEvents(&player);
    }
    if (fuzzing->dropped) {
        std::fprintf(stderr, "fuzz_midi: the file opened, but FluidSynth dropped it\n");
        std::abort();
    }
    return 0;
}
