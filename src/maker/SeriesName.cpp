/*
 * Checks a proposed series folder name against a fixed sequence of rules and returns the first
 * problem as translated Danish text, or an empty string when the name passes every rule.
 */
#include "maker/SeriesName.h"

#include "series/SeriesFolders.h"

#include <QCoreApplication>

namespace {

// The longest file name Linux file systems take, in bytes of UTF-8.
constexpr qsizetype kMaxNameBytes = 255;

} // namespace

QString SeriesNameProblem(const QString& name) {
    if (name.isEmpty())
        return QCoreApplication::translate("SeriesName", "Billedserien skal have et navn.");
    if (name.contains(u'/'))
        return QCoreApplication::translate("SeriesName", "Navnet må ikke indeholde tegnet /.");
    if (name == u"." || name == u"..")
        return QCoreApplication::translate("SeriesName", "Navnet må ikke være . eller ..");
    // The chooser leaves hidden folders out.
    if (name.startsWith(u'.'))
        return QCoreApplication::translate("SeriesName", "Navnet må ikke begynde med et punktum.");
    // A name for which SeriesListingName gives an empty result is refused as the music folder's
    // name.
    if (SeriesListingName(name, true).isEmpty())
        return QCoreApplication::translate("SeriesName",
                                           "Navnet %1 er musikkens mappe og kan ikke bruges.")
            .arg(name);
    // Length is counted in UTF-8 bytes, not characters: "Bedstemor 80 år" is 15 characters but 16
    // bytes.
    if (name.toUtf8().size() > kMaxNameBytes)
        return QCoreApplication::translate("SeriesName", "Navnet er for langt (højst %1 bytes).")
            .arg(kMaxNameBytes);
    return {};
}
