// Times the deal of a new game on the shown main window, from its start to its end (the pictures
// are read on a worker thread, and the deal ends in the window's event that receives the last),
// and its parts: the picture loads, the shuffle and the progress bar's steps. The deal is to take
// under 2 ms (median) with the 24 small pictures. It also counts how often a deal paints its
// progress bar.

#include "BenchWindow.h"
#include "app/AppWindows.h"
#include "game/GameRandom.h"
#include "game/Shuffle.h"
#include "game/vend.h"
#include "platform/AppLook.h"
#include "platform/BitmapFile.h"
#include "series/SeriesFolders.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QProgressBar>
#include <QStringList>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Steps of the progress bar in one deal: 12 for clearing the decks, 24 for the shuffle and 4
// while the pictures load.
constexpr int kDealProgressSteps = 40;

// The picture files of the cards as last dealt: each small picture of the series twice.
QStringList DealtPictureFiles(const TGameState& game) {
    const QString folder =
        FindEntryIgnoringAsciiCase(game.ProgramDir, game.SeriesName, EntryKind::Folder);
    QStringList paths;
    for (int card = 1; card <= kCardCount; ++card) {
        const int fileNumber = game.PictureOfCard(card) + game.PictureOffset;
        paths.append(CardPicturePath(game.ProgramDir, folder, fileNumber));
    }
    return paths;
}

// The first deal of the process, which also pays for Qt's one-time start-ups.
double FirstDealMicroseconds() {
    const auto start = std::chrono::steady_clock::now();
    DealAndWait();
    const std::chrono::duration<double, std::micro> elapsed =
        std::chrono::steady_clock::now() - start;
    return elapsed.count();
}

// Counts the paints that a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget)
        : m_widget(widget) {
        m_widget->installEventFilter(this);
    }
    ~PaintCounter() override { m_widget->removeEventFilter(this); }
    long Paints() const { return m_paints; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }

private:
    QWidget* m_widget;
    long m_paints = 0;
};

// Reports as `bar_paints` how often one deal paints its progress bar, counting the paints that
// the events it posted bring about.
void BM_Deal(benchmark::State& state) {
    const PaintCounter barPaints(Form1->ProgressBar1);
    for (auto _ : state) {
        // From the click to the deal's end, its pictures read on the worker and shown.
        DealAndWait();
        // The player's next click comes after the window has handled what the deal posted.
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["bar_paints"] =
        benchmark::Counter(double(barPaints.Paints()), benchmark::Counter::kAvgIterations);
}

void BM_DealLoadsOnly(benchmark::State& state) {
    const QStringList paths = DealtPictureFiles(Form1->GameState);
    for (auto _ : state) {
        for (const QString& path : paths) {
            QImage picture = LoadBitmapFile(path);
            benchmark::DoNotOptimize(picture);
        }
    }
}

void BM_Shuffle(benchmark::State& state) {
    GameRandom random(TimeOfDaySeed());
    Deck deckA{};
    Deck deckB{};
    const auto slotFilled = [] {};
    for (auto _ : state) {
        deckA.fill(0);
        deckB.fill(0);
        ShuffleDeck(deckA, random, slotFilled);
        ShuffleDeck(deckB, random, slotFilled);
        benchmark::DoNotOptimize(deckA);
        benchmark::DoNotOptimize(deckB);
    }
}

// The deal's steps of its progress bar alone. Each step paints the bar at once, as the deal's
// do: the bar repaints itself when its filled part grows.
void BM_DealProgressSteps(benchmark::State& state) {
    QProgressBar* bar = Form1->ProgressBar1;
    bar->setMaximum(kDealProgressSteps);
    for (auto _ : state) {
        for (int step = 1; step <= kDealProgressSteps; ++step)
            bar->setValue(step);
    }
    bar->setValue(0);
}

// Each benchmark reports the median of ten runs: one run can be slowed by the rest of the machine.
void MedianOfTenRuns(benchmark::internal::Benchmark* benchmark) {
    benchmark->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Deal)->Apply(MedianOfTenRuns);
BENCHMARK(BM_DealLoadsOnly)->Apply(MedianOfTenRuns);
BENCHMARK(BM_Shuffle)->Apply(MedianOfTenRuns);
BENCHMARK(BM_DealProgressSteps)->Apply(MedianOfTenRuns);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // The windows draw into memory, so the benchmark runs without a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ApplyAppLook(app);
    AppWindows windows(QStringLiteral(KAVOLI_GAME_DIR "/kavoli"));

    if (!ShowMainWindowWithSeries("bench_deal"))
        return 1;

    // Above 1 (QT_SCALE_FACTOR=2), each deal also reads the pictures at twice the pixels.
    const qreal screenRatio = Form1->devicePixelRatioF();
    std::printf("Screen's pixel ratio: %.2f\n", screenRatio);
    benchmark::AddCustomContext("screen_ratio", std::to_string(screenRatio));
    const long firstDeal = std::lround(FirstDealMicroseconds());
    QCoreApplication::processEvents();
    std::printf("First deal in this process: %ld us\n", firstDeal);
    benchmark::AddCustomContext("first_deal_us", std::to_string(firstDeal));

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
