// Times the high-score file with 100,000 entries: reading it into the sorted list as the list
// window does, the admission scan of a result that enters nowhere, and the save of a new entry.

#include "platform/ListOrder.h"
#include "scores/TopList.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

constexpr int kEntryCount = 100'000;
// No entry has more points than this, so a result of it makes the scan read every entry.
constexpr int kMostPoints = 100;

QTemporaryDir* Folder = nullptr;

// Entries as the program writes them, in a fixed pseudo-random order.
QStringList MadeUpEntries() {
    std::mt19937 random(1);
    std::uniform_int_distribution<int> points(0, kMostPoints);
    std::uniform_int_distribution<int> grade(2, 400);
    QStringList entries;
    entries.reserve(kEntryCount);
    for (int i = 0; i < kEntryCount; ++i) {
        entries.append(EntryLine(QString::number(points(random)), QString::number(grade(random)),
                                 QStringLiteral("Spiller %1").arg(i)));
    }
    return entries;
}

QStringList SortedEntries() {
    QStringList entries = MadeUpEntries();
    std::stable_sort(entries.begin(), entries.end(), ListTextLess);
    return entries;
}

QString PathOf(const char* name) {
    return Folder->filePath(QString::fromLatin1(name));
}

// The file as the program leaves it (sorted), one edited by hand (out of order), and one that
// the save benchmark adds to.
const char* const kSortedFile = "Top.lst";
const char* const kUnsortedFile = "Unsorted.lst";
const char* const kSavedFile = "Saved.lst";

bool WriteEntries(const char* name, const QStringList& entries) {
    const QByteArray bytes = EncodeTopList(entries);
    QFile file(PathOf(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray FileBytes(const char* name) {
    QFile file(PathOf(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The file read and put in list order, as the list window does on its worker.
TopListLines ReadSorted(const char* name) {
    TopListLines lines = LoadTopList(PathOf(name));
    lines.SortInListOrder();
    return lines;
}

void BM_DecodeOnly(benchmark::State& state) {
    const QByteArray bytes = FileBytes(kSortedFile);
    for (auto _ : state)
        benchmark::DoNotOptimize(TopListLines(bytes));
}

void BM_ReadSortedFile(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadSorted(kSortedFile));
}

void BM_ReadUnsortedFile(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadSorted(kUnsortedFile));
}

void BM_AdmissionScanReadsAll(benchmark::State& state) {
    const TopListLines entries(EncodeTopList(SortedEntries()));
    for (auto _ : state)
        benchmark::DoNotOptimize(AdmitsResult(entries, kMostPoints));
}

void BM_EncodeOnly(benchmark::State& state) {
    const QStringList entries = SortedEntries();
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeTopList(entries));
}

// The save of a new entry: the lock, the file read again, the line put in its place, the new
// file written, synced to disk and put in place of the old one.
void BM_AddEntry(benchmark::State& state) {
    int added = 0;
    for (auto _ : state) {
        AddTopListEntry(PathOf(kSavedFile), EntryLine(QStringLiteral("50"), QStringLiteral("200"),
                                                      QStringLiteral("Ny %1").arg(++added)));
    }
}

// Each benchmark reports the median of ten runs: one run can be slowed by the rest of the machine.
void MedianOfTenRuns(benchmark::internal::Benchmark* benchmark) {
    benchmark->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_DecodeOnly)->Apply(MedianOfTenRuns);
BENCHMARK(BM_ReadSortedFile)->Apply(MedianOfTenRuns);
BENCHMARK(BM_ReadUnsortedFile)->Apply(MedianOfTenRuns);
BENCHMARK(BM_AdmissionScanReadsAll)->Apply(MedianOfTenRuns);
BENCHMARK(BM_EncodeOnly)->Apply(MedianOfTenRuns);
BENCHMARK(BM_AddEntry)->Apply(MedianOfTenRuns);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    QTemporaryDir folder;
    Folder = &folder;
    if (!WriteEntries(kSortedFile, SortedEntries()) ||
        !WriteEntries(kUnsortedFile, MadeUpEntries()) ||
        !WriteEntries(kSavedFile, SortedEntries())) {
        std::fprintf(stderr, "bench_top_list: cannot write the files in %s\n",
                     qPrintable(folder.path()));
        return 1;
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
