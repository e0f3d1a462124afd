// Times the high-score check of the main window against a Top.lst of 100,000 entries written
// out of order, as a hand-edited file may be: loading it into the list window's sorted list and
// scanning every entry (the result is admitted by none, so no dialog opens).

#include "app/AppWindows.h"
#include "game/GameFlow.h"
#include "game/vend.h"
#include "scores/TopList.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>

#include <algorithm>
#include <random>

namespace {

constexpr int kEntries = 100'000;

// Entries with points 0..99, shuffled, so the check must read them all for a result of 100.
QStringList ShuffledEntries() {
    QStringList entries;
    entries.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i)
        entries.append(EntryLine(QString::number(i % 100), QString::number(2 + i % 399),
                                 QStringLiteral("Spiller %1").arg(i)));
    std::shuffle(entries.begin(), entries.end(), std::mt19937(42));
    return entries;
}

void BM_CheckHighScore100k(benchmark::State& state) {
    Form1->Flow().SetClockCount(100);
    Form1->Flow().TakeResult();
    for (auto _ : state) {
        // The list is read on a worker; the check ends in the window's event loop.
        Form1->CheckHighScore();
        while (Form1->EndingGame())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    state.counters["entries"] = kEntries;
}

BENCHMARK(BM_CheckHighScore100k)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("Top.lst")));
    if (!file.open(QIODevice::WriteOnly) || file.write(EncodeTopList(ShuffledEntries())) < 0)
        return 1;
    file.close();
    AppWindows windows(folder.filePath(QStringLiteral("kavoli")));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
