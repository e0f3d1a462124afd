#include "maker/SeriesName.h"

#include "series/SeriesFolders.h"

namespace {

// The longest file name Linux file systems take, in bytes of UTF-8.
constexpr qsizetype kMaxNameBytes = 255;

} // namespace

QString SeriesNameProblem(const QString& name) {
    if (name.isEmpty())
        return QStringLiteral("Billedserien skal have et navn.");
    if (name.contains(u'/'))
        return QStringLiteral("Navnet må ikke indeholde tegnet /.");
    if (name == u"." || name == u"..")
        return QStringLiteral("Navnet må ikke være . eller ..");
    // The chooser leaves hidden folders out.
    if (name.startsWith(u'.'))
        return QStringLiteral("Navnet må ikke begynde med et punktum.");
    if (SeriesListingName(name, true).isEmpty())
        return QStringLiteral("Navnet %1 er musikkens mappe og kan ikke bruges.").arg(name);
    if (name.toUtf8().size() > kMaxNameBytes)
        return QStringLiteral("Navnet er for langt (højst %1 bytes).").arg(kMaxNameBytes);
    return {};
}
