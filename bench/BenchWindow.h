#pragma once

// The main window as the benchmarks use it: over the built program folder, with the series DYR
// chosen, shown without the chooser that its first activation would open.

#include "game/vend.h"
#include "series/SeriesFolders.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

// Whether the series' small pictures are all there: a deal that cannot load them opens a modal
// message and the chooser, which would stop a benchmark.
inline bool HasSmallPictures(const TGameState& game) {
    const QString folder =
        FindEntryIgnoringAsciiCase(game.ProgramDir, game.SeriesName, EntryKind::Folder);
    for (int picture = 1; picture <= kCardsPerDeck; ++picture) {
        if (!QFile::exists(CardPicturePath(game.ProgramDir, folder, picture + game.PictureOffset)))
            return false;
    }
    return true;
}

// Deals a new game and handles the window's events until the deal has ended: the deal reads its
// pictures on a worker thread, and its end comes back as an event.
inline void DealAndWait() {
    Form1->NewGame();
    while (Form1->Dealing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Chooses DYR and shows the main window. False, with a message naming `program`, when the
// series is missing.
inline bool ShowMainWindowWithSeries(const char* program) {
    // Cleared before the window is shown: its first activation would open the modal chooser.
    Form1->GameState.FirstActivation = false;
    Form1->GameState.SeriesName = QStringLiteral("DYR");
    if (!HasSmallPictures(Form1->GameState)) {
        std::fprintf(stderr, "%s: the series DYR is missing in %s\n", program,
                     qPrintable(Form1->GameState.ProgramDir));
        return false;
    }
    Form1->show();
    QCoreApplication::processEvents();
    return true;
}
