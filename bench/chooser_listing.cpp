// Measures how soon the picture-series chooser shows a program folder of many series folders with
// its list whole: from the start of the program (before the application object is made) to the
// chooser that the main window's first activation opens, and then the listing alone at each
// further showing. With 10,000 folders the chooser is to be on screen within 1.5 s of the start.

#include "app/AppWindows.h"
#include "game/vend.h"
#include "platform/AppLook.h"
#include "platform/SortedListBox.h"
#include "series/billede.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kTargetStartMs = 1500;

struct Options {
    int folders = 10'000;
    int runs = 5;
};

Options ParseOptions(int argc, char* argv[]) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--folders=", 10) == 0)
            options.folders = std::atoi(argv[i] + 10);
        else if (std::strncmp(argv[i], "--runs=", 7) == 0)
            options.runs = std::atoi(argv[i] + 7);
    }
    return options;
}

// Series folders in mixed case, made in a shuffled order as a player copies them in over the
// years, beside the sound folder and the high-score file.
void FillProgramFolder(const QString& dir, int folderCount) {
    std::mt19937 random(42);
    std::vector<int> numbers(folderCount);
    for (int i = 0; i < folderCount; ++i)
        numbers[i] = i;
    std::shuffle(numbers.begin(), numbers.end(), random);
    QDir programDir(dir);
    for (int number : numbers) {
        QString name = QStringLiteral("serie %1 billeder").arg(number, 5, 10, QLatin1Char('0'));
        for (QChar& c : name) {
            if (c.isLetter() && random() % 2 == 0)
                c = c.toUpper();
        }
        programDir.mkdir(name);
    }
    programDir.mkdir(QStringLiteral("snd"));
    QFile(programDir.filePath(QStringLiteral("Top.lst"))).open(QIODevice::WriteOnly);
}

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Polls every millisecond until the chooser's event loop runs with `folderCount` lines listed,
// then returns the time since `start` and leaves the chooser with "Fortryd".
class ChooserWatch {
public:
    ChooserWatch(int folderCount, Clock::time_point start)
        : m_folderCount(folderCount)
        , m_start(start) {
        m_poll.setInterval(1);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { Check(); });
        m_poll.start();
    }
    double ElapsedMs() const { return m_elapsedMs; }

private:
    void Check() {
        // Waiting events are also handled while the folder is read; the chooser's own event loop
        // runs only once the listing is done and the chooser shown.
        const bool chooserLoopRuns = QThread::currentThread()->loopLevel() > 0;
        if (!chooserLoopRuns || BilledSerieForm->ListBox1->count() != m_folderCount)
            return;
        m_elapsedMs = MsSince(m_start);
        m_poll.stop();
        BilledSerieForm->BitBtn1Click();
    }

    QTimer m_poll;
    int m_folderCount;
    Clock::time_point m_start;
    double m_elapsedMs = -1;
};

void PrintLoadAverage() {
    QFile loadAverage(QStringLiteral("/proc/loadavg"));
    if (loadAverage.open(QIODevice::ReadOnly))
        std::printf("load average: %s", loadAverage.readAll().constData());
}

} // namespace

int main(int argc, char* argv[]) {
    const Options options = ParseOptions(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir programDir;
    FillProgramFolder(programDir.path(), options.folders);
    std::printf("series folders: %d\n", options.folders);
    PrintLoadAverage();

    const Clock::time_point start = Clock::now();
    QApplication app(argc, argv);
    ApplyAppLook(app);
    AppWindows windows(programDir.filePath(QStringLiteral("kavoli")));
    {
        ChooserWatch watch(options.folders, start);
        Form1->show();
        Form1->activateWindow();
        while (watch.ElapsedMs() < 0)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        std::printf("start to chooser listed: %.0f ms (target under %.0f ms)\n", watch.ElapsedMs(),
                    kTargetStartMs);
    }

    std::vector<double> listingMs;
    for (int run = 0; run < options.runs; ++run) {
        ChooserWatch watch(options.folders, Clock::now());
        BilledSerieForm->exec();
        listingMs.push_back(watch.ElapsedMs());
        std::printf("showing %d to chooser listed: %.0f ms\n", run + 2, listingMs.back());
    }
    if (!listingMs.empty()) {
        std::sort(listingMs.begin(), listingMs.end());
        std::printf("median of %zu showings: %.0f ms\n", listingMs.size(),
                    listingMs[listingMs.size() / 2]);
    }
    PrintLoadAverage();
    return 0;
}
