// Measures the game clock: how long it takes from a deal until the clock count reaches 100, against
// the ideal 100 steps, and how late each step comes. At a step of 1000 ms the clock is to keep
// within 1 % of its ideal 100 seconds.

#include "BenchWindow.h"
#include "app/AppWindows.h"
#include "game/Shuffle.h"
#include "game/vend.h"
#include "platform/AppLook.h"
#include "series/SeriesFolders.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QProgressBar>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The clock runs out at a count of 100; a step lasts the slider's position x 10 ms.
constexpr int kClockSteps = 100;
constexpr int kMsPerPosition = 10;
constexpr double kTargetPercent = 1.0;
constexpr int kTargetStepMs = 1000;

// One run of the clock: the time of each step since the deal, in milliseconds; index 0 unused.
struct ClockRun {
    std::array<double, kClockSteps + 1> stepMs{};
    int stepsSeen = 0;
    int messagesClosed = 0;
    bool finished = false;
};

// The time-up message is modal and waits for OK; this clicks it for the player.
class MessageCloser {
public:
    explicit MessageCloser(int* closedCount) {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [closedCount] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
                ok->click();
                ++*closedCount;
            }
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

// Deals a game with the given clock step and lets the clock run out. False when the clock did
// not reach 100 in twice its ideal time (plus some slack).
bool RunClock(int stepMs, ClockRun& run) {
    Form1->TrackBar2->setValue(stepMs / kMsPerPosition);
    if (Form1->Timer2->interval() != stepMs) {
        std::fprintf(stderr, "clock_accuracy: the clock step is %d ms, not %d ms\n",
                     Form1->Timer2->interval(), stepMs);
        return false;
    }

    QElapsedTimer sinceDeal;
    bool measuring = false;
    QEventLoop loop;
    // The count goes to 100 step by step; back at 0 the time-up message has been closed.
    // Connected for this run only: the connection goes with the loop.
    QObject::connect(Form1->ProgressBar2, &QProgressBar::valueChanged, &loop, [&](int value) {
        if (!measuring)
            return;
        if (value >= 1 && value <= kClockSteps) {
            run.stepMs[value] = static_cast<double>(sinceDeal.nsecsElapsed()) / 1e6;
            ++run.stepsSeen;
            run.finished = value == kClockSteps;
        } else if (value == 0 && run.finished) {
            measuring = false;
            loop.quit();
        }
    });
    MessageCloser closer(&run.messagesClosed);
    QTimer::singleShot(2 * kClockSteps * stepMs + 10'000, &loop, &QEventLoop::quit);

    // The clock starts at the deal's end.
    DealAndWait();
    sinceDeal.start();
    measuring = true;
    loop.exec();
    return run.finished;
}

void PrintRun(int stepMs, const ClockRun& run) {
    const double idealMs = static_cast<double>(kClockSteps) * stepMs;
    const double measuredMs = run.stepMs[kClockSteps];
    const double driftMs = measuredMs - idealMs;
    const double driftPercent = 100.0 * driftMs / idealMs;

    double worstLateMs = 0.0;
    double sumLateMs = 0.0;
    for (int step = 1; step <= kClockSteps; ++step) {
        const double lateMs = run.stepMs[step] - static_cast<double>(step) * stepMs;
        worstLateMs = step == 1 ? lateMs : std::max(worstLateMs, lateMs);
        sumLateMs += lateMs;
    }

    std::printf("Step %d ms\n", stepMs);
    std::printf("  ideal time:     %10.2f ms\n", idealMs);
    std::printf("  measured time:  %10.2f ms\n", measuredMs);
    std::printf("  drift:          %+10.2f ms (%+.3f %%)\n", driftMs, driftPercent);
    std::printf("  tick lateness:  worst %.3f ms, mean %.3f ms\n", worstLateMs,
                sumLateMs / kClockSteps);
    if (run.stepsSeen != kClockSteps)
        std::printf("  note: %d count changes for %d steps\n", run.stepsSeen, kClockSteps);
    if (run.messagesClosed != 1)
        std::printf("  note: %d messages closed, 1 expected\n", run.messagesClosed);
    if (stepMs == kTargetStepMs) {
        std::printf("  target (within %.0f %%): %s\n", kTargetPercent,
                    std::fabs(driftPercent) <= kTargetPercent ? "met" : "MISSED");
    }
}

void PrintLoad() {
    QFile loadFile(QStringLiteral("/proc/loadavg"));
    if (loadFile.open(QIODevice::ReadOnly))
        std::printf("Load average: %s", loadFile.readLine().constData());
}

void PrintUsage() {
    std::fprintf(stderr, "usage: clock_accuracy [--quick | --step=MS]\n"
                         "  default: steps of 20 ms and 1000 ms\n"
                         "  --quick: a step of 20 ms only\n"
                         "  --step=MS: one step length, a multiple of 10 from 20 to 4000\n");
}

// The step lengths asked for on the command line; empty when the command line is wrong.
std::vector<int> StepLengths(int argc, char** argv) {
    if (argc == 1)
        return {20, kTargetStepMs};
    if (argc > 2)
        return {};
    const char* option = argv[1];
    if (std::strcmp(option, "--quick") == 0)
        return {20};
    constexpr const char* kStepOption = "--step=";
    if (std::strncmp(option, kStepOption, std::strlen(kStepOption)) != 0)
        return {};
    char* end = nullptr;
    const long stepMs = std::strtol(option + std::strlen(kStepOption), &end, 10);
    if (*end != '\0' || stepMs < 20 || stepMs > 4000 || stepMs % kMsPerPosition != 0)
        return {};
    return {static_cast<int>(stepMs)};
}

} // namespace

int main(int argc, char** argv) {
    // The windows draw into memory, so the measurement runs without a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::vector<int> stepLengths = StepLengths(argc, argv);
    if (stepLengths.empty()) {
        PrintUsage();
        return 1;
    }
    ApplyAppLook(app);
    AppWindows windows(QStringLiteral(KAVOLI_GAME_DIR "/kavoli"));

    if (!ShowMainWindowWithSeries("clock_accuracy"))
        return 1;

    PrintLoad();
    for (const int stepMs : stepLengths) {
        ClockRun run;
        if (!RunClock(stepMs, run)) {
            std::fprintf(stderr, "clock_accuracy: the clock did not run out at a step of %d ms\n",
                         stepMs);
            return 1;
        }
        PrintRun(stepMs, run);
        std::fflush(stdout);
    }
    PrintLoad();
    return 0;
}
