// Renders each game sound offline through the game's synthesizer and SoundFont, and prints its
// length, peak and RMS beside those of the music tracks played by the same synthesizer: the
// sounds are to be heard beside the music and a screen reader's voice, so their peaks should
// stand near the music's. Run by hand; no test.

#include "platform/MediaPlayer.h"
#include "platform/SynthSounds.h"
#include "platform/Synthesizer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

namespace {

constexpr int kBlockFrames = 512;
constexpr int kTrackCount = 7;
constexpr double kSilentDb = -60; // below this a frame counts as silence
constexpr double kLongestTrackSeconds = 600;

double Db(double amplitude) {
    return amplitude > 0 ? 20 * std::log10(amplitude) : -200;
}

// The loudness of a stretch of sound: its peak and RMS over the stretch from its first to its
// last frame above kSilentDb.
struct Level {
    double seconds = 0;
    double peak = 0;
    double sumSquares = 0;
    long frames = 0; // up to the last audible frame
    long rendered = 0;
    long firstAudible = -1;

    void Add(const std::vector<float>& block) {
        const double silent = std::pow(10.0, kSilentDb / 20);
        for (std::size_t at = 0; at + 1 < block.size(); at += 2) {
            const double loudest = std::max(std::fabs(block[at]), std::fabs(block[at + 1]));
            peak = std::max(peak, loudest);
            sumSquares += (double(block[at]) * block[at] + double(block[at + 1]) * block[at + 1]);
            ++rendered;
            if (loudest > silent) {
                if (firstAudible < 0)
                    firstAudible = rendered - 1;
                frames = rendered;
            }
        }
    }
    double Seconds() const {
        return firstAudible < 0 ? 0 : double(frames - firstAudible) / Synthesizer::SampleRate;
    }
    double RmsDb() const {
        const long audible = frames - std::max(firstAudible, 0L);
        return audible > 0 ? Db(std::sqrt(sumSquares / (2.0 * audible))) : -200;
    }
};

std::vector<float> Render(Synthesizer& synthesizer, int frames) {
    std::vector<float> block(2 * std::size_t(frames), 0.0f);
    synthesizer.RenderOffline(frames, block.data());
    return block;
}

// Renders until the synthesizer has been silent for half a second.
void RenderUntilQuiet(Synthesizer& synthesizer) {
    Level quiet;
    for (int block = 0; block < 2000; ++block) {
        quiet.Add(Render(synthesizer, kBlockFrames));
        if (quiet.rendered - quiet.frames > Synthesizer::SampleRate / 2)
            return;
    }
}

Level RenderSound(Synthesizer& synthesizer, SynthSounds& sounds, SoundKind kind) {
    RenderUntilQuiet(synthesizer);
    sounds.Play(kind);
    Level level;
    // The notes and then their release, until half a second of silence.
    const long least = long(SynthSounds::LengthMs(kind)) * Synthesizer::SampleRate / 1000;
    while (level.rendered < least || level.rendered - level.frames < Synthesizer::SampleRate / 2)
        level.Add(Render(synthesizer, kBlockFrames));
    return level;
}

Level RenderTrack(Synthesizer& synthesizer, MediaPlayer& player, int number) {
    bool ended = false;
    const auto connection = QObject::connect(&player, &MediaPlayer::Notify, [&] { ended = true; });
    player.SetFileName(QString(KAVOLI_SOUND_DIR "/mus%1.mid").arg(number));
    player.Open();
    player.Play();
    Level level;
    while (!ended && level.rendered < kLongestTrackSeconds * Synthesizer::SampleRate) {
        level.Add(Render(synthesizer, kBlockFrames));
        QCoreApplication::sendPostedEvents(&player);
    }
    QObject::disconnect(connection);
    player.Stop();
    return level;
}

void PrintRow(const char* name, const Level& level) {
    std::printf("  %-14s %7.2f s   peak %6.1f dBFS   RMS %6.1f dBFS\n", name, level.Seconds(),
                Db(level.peak), level.RmsDb());
}

int Measure() {
    auto synthesizer =
        std::make_shared<Synthesizer>(Synthesizer::Output::Offline, Synthesizer::DefaultSoundFont);
    SynthSounds sounds(synthesizer);
    sounds.Prepare();
    QElapsedTimer loading;
    loading.start();
    while (!sounds.Ready() && loading.elapsed() < 10000)
        QThread::msleep(1);
    if (!sounds.Ready()) {
        std::fprintf(stderr, "sound_levels: the sounds did not load\n");
        return 1;
    }
    std::printf("Sounds and music on one synthesizer, SoundFont %s, %d Hz\n",
                Synthesizer::DefaultSoundFont, Synthesizer::SampleRate);
    std::printf("(length from the first to the last frame above %.0f dBFS)\n\n", kSilentDb);
    static constexpr struct {
        SoundKind kind;
        const char* name;
    } kSounds[] = {
        {SoundKind::CardTurned, "CardTurned"}, {SoundKind::BoardEdge, "BoardEdge"},
        {SoundKind::PairFound, "PairFound"},   {SoundKind::NotAPair, "NotAPair"},
        {SoundKind::NextPlayer, "NextPlayer"}, {SoundKind::ClockWarning, "ClockWarning"},
        {SoundKind::TimeUp, "TimeUp"},         {SoundKind::GameWon, "GameWon"},
    };
    std::printf("Sounds\n");
    for (const auto& sound : kSounds)
        PrintRow(sound.name, RenderSound(*synthesizer, sounds, sound.kind));

    std::printf("\nMusic tracks (%s)\n", KAVOLI_SOUND_DIR);
    MediaPlayer player(synthesizer);
    for (int number = 0; number < kTrackCount; ++number) {
        const QByteArray name = QString("mus%1.mid").arg(number).toLatin1();
        PrintRow(name.constData(), RenderTrack(*synthesizer, player, number));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        return Measure();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sound_levels: %s\n", error.what());
        return 1;
    }
}
