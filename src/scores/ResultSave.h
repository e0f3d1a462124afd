#pragma once

#include "scores/TopList.h"

#include <QString>

#include <atomic>
#include <chrono>

// Where a finished game's result is saved. The list it is meant for (for a member of the
// family, the family's) is tried at every save, however the last one went; where it cannot
// take the result, the player's own list is, and the player is told, each time, where the
// result went and why. When neither can take it, one message names both lists and why.

struct ResultLists {
    QString meant;       // the Top.lst tried first
    QString fallback;    // the player's own Top.lst; empty where there is no other list
    bool noHome = false; // no own list because the player has no home folder
};

struct ResultSave {
    enum class Where { Meant, Fallback, Nowhere };
    Where where = Where::Nowhere;
    QString path;     // the list tried last: where the result went, where it was saved
    TopListSave save; // that list's save: when saved, its lines then, in list order
    QString message;  // what the player is told; empty where it went where it was meant to, or
                      // where a single list failed and its save's own error tells it
    // Nothing was saved: the name dialog stays open, so that "Færdig" can try again.
    bool KeepNameDialogOpen() const { return where == Where::Nowhere; }
};

// Saves the entry `line` as AddTopListEntry does, in `lists.meant`, else in `lists.fallback`.
// `lastRead` is what the list window read, from either list: it is used only where its list is
// still as it was then. Waits: only on a worker.
ResultSave SaveResult(const ResultLists& lists, const QString& line, const TopListLines& lastRead,
                      std::chrono::milliseconds wait = kSaveLockWait,
                      const std::atomic<bool>* stop = nullptr);

// Why a list cannot take a result, in the player's words.
QString ProblemText(TopListProblem problem);
