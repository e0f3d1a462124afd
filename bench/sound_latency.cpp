// Measures how soon a game sound reaches the audio output after the click that plays it, on the
// synthesizer that the sounds share with the music:
//
// - the GUI thread's part: how long SynthSounds::Play takes to return (the notes handed to the
//   synthesizer's sequencer);
// - the synthesizer's part: rendering offline in periods of the audio output, how many frames
//   pass from the note-on to the first frame of sound that is not silence;
// - the output's part: the periods queued between the synthesizer and the device, fixed by the
//   settings (2 x 256 frames at 44.1 kHz), plus at most one period until the next render picks
//   the note up.
//
// The sum is the time from a card's click to its sound leaving the program; it must stay under
// 50 ms. The sound server adds its own latency after that (PipeWire's default quantum is
// 1024 frames, 21 ms at 48 kHz). Run by hand; no test. Exit status 1 when over the bound.

#include "platform/SynthSounds.h"
#include "platform/Synthesizer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kRounds = 20;
constexpr double kBoundMs = 50;

constexpr int kPeriod = Synthesizer::PeriodFrames;

double FramesToMs(int frames) {
    return frames * 1000.0 / Synthesizer::SampleRate;
}

// Renders until the sound stops, so that each round starts from silence.
void RenderSilence(Synthesizer& synthesizer) {
    std::array<float, 2 * kPeriod> samples{};
    for (int period = 0; period < 400; ++period)
        synthesizer.RenderOffline(kPeriod, samples.data());
}

// Frames rendered from now until the first frame that is not silence, or -1.
int FramesToSound(Synthesizer& synthesizer) {
    std::array<float, 2 * kPeriod> samples{};
    for (int period = 0; period < 100; ++period) {
        samples.fill(0);
        synthesizer.RenderOffline(kPeriod, samples.data());
        for (int at = 0; at < 2 * kPeriod; ++at) {
            if (std::abs(samples[at]) > 1e-4f)
                return period * kPeriod + at / 2;
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    auto synthesizer =
        std::make_shared<Synthesizer>(Synthesizer::Output::Offline, Synthesizer::DefaultSoundFont);
    SynthSounds sounds(synthesizer);
    QElapsedTimer loading;
    loading.start();
    sounds.Prepare();
    while (!sounds.Ready() && loading.elapsed() < 10000)
        QThread::msleep(1);
    if (!sounds.Ready()) {
        std::puts("FAIL: the synthesizer did not load (FluidSynth or the SoundFont missing)");
        return 1;
    }
    std::printf("loaded on its own thread in %lld ms\n", static_cast<long long>(loading.elapsed()));

    std::vector<double> playMs, onsetMs;
    for (int round = 0; round < kRounds; ++round) {
        RenderSilence(*synthesizer);
        QElapsedTimer play;
        play.start();
        sounds.Play(SoundKind::CardTurned);
        playMs.push_back(play.nsecsElapsed() / 1e6);
        const int frames = FramesToSound(*synthesizer);
        if (frames < 0) {
            std::puts("FAIL: the card's sound was silent");
            return 1;
        }
        onsetMs.push_back(FramesToMs(frames));
    }
    const double worstPlay = *std::max_element(playMs.begin(), playMs.end());
    const double worstOnset = *std::max_element(onsetMs.begin(), onsetMs.end());
    const double output = FramesToMs(kPeriod * (Synthesizer::Periods + 1));
    const double total = worstPlay + worstOnset + output;
    std::printf("Play returns within      %.3f ms (worst of %d)\n", worstPlay, kRounds);
    std::printf("first sound after        %.1f ms of rendering (worst)\n", worstOnset);
    std::printf("output periods           %.1f ms (%d x %d frames, plus one until picked up)\n",
                output, Synthesizer::Periods, kPeriod);
    std::printf("click to output          %.1f ms: %s (bound %.0f ms)\n", total,
                total <= kBoundMs ? "PASS" : "FAIL", kBoundMs);
    return total <= kBoundMs ? 0 : 1;
}
