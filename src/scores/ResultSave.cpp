/*
 * Saves a finished game's result line in the meant list, or failing that in the fallback list, and
 * builds the player's message from how each save went. SaveResult calls AddTopListEntry on
 * `lists.meant`, and only where that is not Saved and no stop was asked for does it try
 * `lists.fallback`. It writes over `path` and `save` with the later try, so they always describe
 * the list tried last. ProblemText turns each list's problem into the phrase placed in the
 * message.
 */
#include "scores/ResultSave.h"

#include <QCoreApplication>

namespace {

// %1 is the list the result was meant for, %2 the fallback that took it.
QString MovedNotice(const QString& meant, const QString& fallback) {
    return QCoreApplication::translate("TScoreForm",
                                       "Familiens liste %1 kunne ikke bruges. Dit resultat er gemt "
                                       "i din egen liste: %2")
        .arg(meant, fallback);
}

} // namespace

// None and Other, and any value not listed, fall through to the general "cannot be written"
// phrase.
QString ProblemText(TopListProblem problem) {
    switch (problem) {
    case TopListProblem::ReadOnly:
        return QCoreApplication::translate("ResultSave", "den er skrivebeskyttet");
    case TopListProblem::NoSpace:
        return QCoreApplication::translate("ResultSave", "der er ikke plads på disken");
    case TopListProblem::Busy:
        return QCoreApplication::translate("ResultSave", "et andet Kavoli gemte i den for længe");
    case TopListProblem::NotPlainFile:
        return QCoreApplication::translate("ResultSave", "den er ikke en almindelig fil");
    case TopListProblem::Unreadable:
        return QCoreApplication::translate("ResultSave", "den kan ikke læses");
    case TopListProblem::TooLarge:
        return QCoreApplication::translate("ResultSave", "den er fuld");
    case TopListProblem::None:
    case TopListProblem::Other:
        break;
    }
    return QCoreApplication::translate("ResultSave", "den kan ikke skrives");
}

// `where` stays Nowhere on every return without a Saved outcome, so KeepNameDialogOpen then keeps
// the dialog open for another try.
ResultSave SaveResult(const ResultLists& lists, const QString& line, const TopListLines& lastRead,
                      std::chrono::milliseconds wait, const std::atomic<bool>* stop) {
    ResultSave result;
    result.path = lists.meant;
    result.save = AddTopListEntry(lists.meant, line, lastRead, wait, stop);
    if (result.save.outcome == TopListSaveOutcome::Saved) {
        result.where = ResultSave::Where::Meant;
        return result;
    }
    // A stop returns the meant list's failed save with no message, and the fallback is not tried.
    const bool stopped = stop && *stop;
    if (stopped)
        return result;
    // Kept here because the fallback's try writes over `result.save`, while the final message must
    // name both problems.
    const TopListProblem meantProblem = result.save.problem;
    // With no fallback but a home folder, the message stays empty and the meant save's own problem
    // tells the player what went wrong.
    if (lists.fallback.isEmpty()) {
        if (lists.noHome) {
            result.message =
                QCoreApplication::translate(
                    "ResultSave", "Dit resultat kunne ikke gemmes i familiens liste %1: %2.\n"
                                  "Du har ingen egen liste, for du har ingen hjemmemappe.\n"
                                  "Tryk \"Færdig\" for at prøve igen.")
                    .arg(lists.meant, ProblemText(meantProblem));
        }
        return result;
    }
    result.path = lists.fallback;
    result.save = AddTopListEntry(lists.fallback, line, lastRead, wait, stop);
    if (result.save.outcome == TopListSaveOutcome::Saved) {
        result.where = ResultSave::Where::Fallback;
        result.message = MovedNotice(lists.meant, lists.fallback);
        return result;
    }
    // For example, a read-only meant list and a full disk for the own list give "%2" as "den er
    // skrivebeskyttet" and "%4" as "der er ikke plads på disken".
    result.message = QCoreApplication::translate("ResultSave", "Dit resultat kunne ikke gemmes.\n"
                                                               "Familiens liste %1: %2.\n"
                                                               "Din egen liste %3: %4.\n"
                                                               "Tryk \"Færdig\" for at prøve igen.")
                         .arg(lists.meant, ProblemText(meantProblem), lists.fallback,
                              ProblemText(result.save.problem));
    return result;
}
