// maker_loading measures how well the window "Ny billedserie" keeps answering while twelve
// 12-megapixel JPEGs (4000x3000, noise over a gradient) load: the longest stall of its event
// loop, from a timer that asks to run every 5 ms, between "Tilføj billeder…" and the last photo
// shown. For comparison it also times reading the twelve photos one after another on one thread,
// which is how long the window would freeze if it read them itself. Run by hand; no test.
// Usage: maker_loading [RUNS]   (QT_QPA_PLATFORM=offscreen unless set; xcb under a display)

#include "maker/PhotoSlot.h"
#include "maker/serie.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

constexpr qint64 kAnswerBound = 100; // ms: a click must be answered within this

QImage NoisyPhoto() {
    QImage photo(4000, 3000, QImage::Format_RGB32);
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0, 40);
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const auto channel = [&](int base) {
                return std::clamp(static_cast<int>(base + noise(random)), 0, 255);
            };
            line[x] = qRgb(channel(x * 255 / photo.width()), channel(y * 255 / photo.height()),
                           channel(128));
        }
    }
    return photo;
}

struct Run {
    qint64 allShown = 0;     // ms from the click to the last photo shown
    qint64 longestStall = 0; // ms between two timer ticks, at most
};

Run LoadOnce(const QStringList& photos, const QString& programDir) {
    TSerieForm window(programDir);
    window.AskForPhotos = [&photos](bool) { return photos; };
    window.show();
    QCoreApplication::processEvents();

    Run run;
    QElapsedTimer clock;
    qint64 lastTick = 0;
    QTimer ticks;
    ticks.setInterval(5);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        run.longestStall = std::max(run.longestStall, now - lastTick);
        lastTick = now;
    });
    clock.start();
    ticks.start();
    window.AddButtonClick(); // as the button's click does
    run.longestStall = std::max(run.longestStall, clock.elapsed() - lastTick);
    QEventLoop loop;
    QTimer done;
    QObject::connect(&done, &QTimer::timeout, [&] {
        if (!window.IsLoading())
            loop.quit();
    });
    done.start(1);
    loop.exec();
    run.allShown = clock.elapsed();
    return run;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    QTemporaryDir photoDir;
    QTemporaryDir programDir;
    std::printf("making twelve 4000x3000 JPEGs...\n");
    const QImage photo = NoisyPhoto();
    QStringList photos;
    for (int n = 1; n <= 12; ++n) {
        photos << photoDir.filePath(QStringLiteral("foto%1.jpg").arg(n));
        if (!photo.save(photos.last(), "JPEG", 90)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(photos.last()));
            return 1;
        }
    }

    QElapsedTimer oneThread;
    oneThread.start();
    for (const QString& path : photos)
        LoadPhoto(path, 400);
    std::printf("reading the twelve on one thread: %lld ms (a window that read them itself would "
                "freeze this long)\n",
                static_cast<long long>(oneThread.elapsed()));

    bool withinBound = true;
    for (int n = 1; n <= runs; ++n) {
        const Run run = LoadOnce(photos, programDir.path() + u'/');
        withinBound = withinBound && run.longestStall <= kAnswerBound;
        std::printf("run %d: all twelve shown after %lld ms; longest event-loop stall %lld ms "
                    "(bound %lld ms)\n",
                    n, static_cast<long long>(run.allShown),
                    static_cast<long long>(run.longestStall),
                    static_cast<long long>(kAnswerBound));
    }
    std::printf("%s\n", withinBound ? "within the bound" : "OVER THE BOUND");
    return withinBound ? 0 : 1;
}
