// Deals a series of twelve pictures of 4096x4096, the largest a series may hold, and reports the
// program's resident memory before and after the deal and how long the deal takes. A card shows
// at most its slot's worth of picture, so the memory after the deal is to stay under 100 MB.
// Run by hand; no test. QT_SCALE_FACTOR sets the screen's pixel ratio.

#include "BenchWindow.h"
#include "ProcessMemory.h"
#include "app/AppWindows.h"
#include "game/vend.h"
#include "platform/AppLook.h"
#include "series/SeriesFolders.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kLargestSide = 4096;
constexpr int kDeals = 5;

// Pictures 1..12 of the small layout (files 13..24), each a field of its own colour with a
// pattern, as 24-bit bitmaps of 48 MB.
bool WriteLargeSeries(const QString& folder) {
    if (!QDir().mkpath(folder))
        return false;
    QImage picture(kLargestSide, kLargestSide, QImage::Format_RGB32);
    for (int p = 1; p <= kCardsPerDeck; ++p) {
        picture.fill(QColor::fromHsv((p - 1) * 30, 160, 230));
        QPainter painter(&picture);
        for (int ring = 0; ring < kLargestSide / 2; ring += 97)
            painter.drawEllipse(QPoint(kLargestSide / 2, kLargestSide / 2), ring, ring);
        painter.end();
        const QString path = folder + u'/' + CardPictureFileName(p + kCardsPerDeck);
        if (!picture.save(path, "BMP"))
            return false;
    }
    return true;
}

double Milliseconds(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

void PrintMemory(const char* when) {
    std::printf("  %-28s VmRSS %7.1f MB   RssAnon %7.1f MB   peak VmHWM %7.1f MB\n", when,
                ProcessStatusMb("VmRSS"), ProcessStatusMb("RssAnon"), ProcessStatusMb("VmHWM"));
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ApplyAppLook(app);

    QTemporaryDir programDir;
    std::printf("Writing twelve pictures of %dx%d...\n", kLargestSide, kLargestSide);
    if (!programDir.isValid() || !WriteLargeSeries(programDir.filePath(QStringLiteral("Stor")))) {
        std::fprintf(stderr, "deal_memory: cannot write the series in %s\n",
                     qPrintable(programDir.path()));
        return 1;
    }

    AppWindows windows(programDir.filePath(QStringLiteral("kavoli")));
    // Cleared before the window is shown: its first activation would open the modal chooser.
    Form1->GameState.FirstActivation = false;
    Form1->GameState.SeriesName = QStringLiteral("STOR");
    Form1->show();
    QCoreApplication::processEvents();
    std::printf("Screen's pixel ratio %.2f, small layout\n", Form1->devicePixelRatioF());
    PrintMemory("before the first deal");

    std::vector<double> dealMs;
    for (int deal = 1; deal <= kDeals; ++deal) {
        QElapsedTimer timer;
        timer.start();
        DealAndWait();
        dealMs.push_back(Milliseconds(timer));
        QCoreApplication::processEvents();
        if (deal == 1)
            PrintMemory("after the first deal");
    }
    PrintMemory("after the last deal");
    std::sort(dealMs.begin(), dealMs.end());
    std::printf("Deal: median %.0f ms, fastest %.0f ms, slowest %.0f ms (%d deals)\n",
                dealMs[dealMs.size() / 2], dealMs.front(), dealMs.back(), kDeals);
    return 0;
}
