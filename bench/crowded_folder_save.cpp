// Times the save of a result into a family folder that holds 100,000 other files, as the
// program saves it (the list found by its name, the writers' lock, the list read again, the new
// list written, synced and put in place), and reads the peak resident memory before and after.
// Run by hand; no test.

#include "scores/TopList.h"
#include "scores/score.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "ProcessMemory.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kOtherFiles = 100'000;
constexpr int kListEntries = 1'000;
constexpr int kSaves = 20;
constexpr double kMostSeconds = 0.2;

bool FillFolder(const QString& dir) {
    for (int i = 0; i < kOtherFiles; ++i) {
        const int fd =
            ::open(QFile::encodeName(dir + QStringLiteral("/andet-%1").arg(i)).constData(),
                   O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        ::close(fd);
    }
    QStringList entries;
    for (int i = 0; i < kListEntries; ++i)
        entries.append(
            EntryLine(QString::number(i % 100), "200", QStringLiteral("Spiller %1").arg(i)));
    const QByteArray bytes = EncodeTopList(entries);
    QFile list(dir + QStringLiteral("/Top.lst"));
    return list.open(QIODevice::WriteOnly) && list.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid() || !FillFolder(folder.path())) {
        std::fprintf(stderr, "crowded_folder_save: cannot fill a folder in %s\n",
                     qPrintable(folder.path()));
        return 1;
    }
    const QString dir = folder.path() + u'/';
    const double peakBefore = ProcessStatusMb("VmHWM");
    std::vector<double> seconds;
    for (int save = 0; save < kSaves; ++save) {
        QElapsedTimer took;
        took.start();
        const QString path = TopListPathIn(dir);
        const TopListSave saved =
            AddTopListEntry(path, EntryLine("50", "200", QStringLiteral("Ny %1").arg(save)));
        seconds.push_back(took.nsecsElapsed() / 1e9);
        if (saved.outcome != TopListSaveOutcome::Saved) {
            std::fprintf(stderr, "crowded_folder_save: save %d failed\n", save);
            return 1;
        }
    }
    std::sort(seconds.begin(), seconds.end());
    const double median = seconds[seconds.size() / 2];
    const double peakAfter = ProcessStatusMb("VmHWM");
    std::printf("%d other files, a list of %d entries, %d saves\n", kOtherFiles, kListEntries,
                kSaves);
    std::printf("save: median %.4f s, slowest %.4f s (target at most %.1f s)\n", median,
                seconds.back(), kMostSeconds);
    std::printf("peak resident memory: %.1f MB before the saves, %.1f MB after (+%.1f MB)\n",
                peakBefore, peakAfter, peakAfter - peakBefore);
    return seconds.back() <= kMostSeconds ? 0 : 2;
}
