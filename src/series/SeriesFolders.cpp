/*
 * Finds and names the picture-series folders and the card picture files inside them, folding only
 * ASCII letter case when names are compared. ForEachFolderEntry is the one place that walks a
 * folder. ListSeriesNames and FindEntryIgnoringAsciiCase both use it, and FindSeriesFolder uses
 * the lookup to turn a listed name back into a folder on disk. The path helpers only join texts
 * and never look at the disk.
 */
#include "series/SeriesFolders.h"

#include "platform/ListOrder.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

// Only a..z change, so "æbler" becomes "æBLER". The listing and the lookup use this one folding,
// so a listed name folds back to the entry it came from.
QString UpperCaseAscii(const QString& name) {
    QString upper = name;
    for (QChar& c : upper) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return upper;
}

QString SeriesListingName(const QString& entryName, bool isFolder) {
    const QString upper = UpperCaseAscii(entryName);
    if (!isFolder || upper == u"SND" || upper == u"." || upper == u"..")
        return {};
    return upper;
}

QStringList ListSeriesNames(const QStringList& roots) {
    QStringList listed;
    // Listed names are already upper-cased, so "Dyr" and "dyr", in one root or in two, fold to one
    // "DYR" and are listed once.
    QSet<QString> seen;
    for (const QString& root : roots) {
        ForEachFolderEntry(root, [&](const QString& name, bool isFolder) {
            const QString series = SeriesListingName(name, isFolder);
            if (!series.isEmpty() && !seen.contains(series)) {
                seen.insert(series);
                listed.append(series);
            }
        });
    }
    SortInListOrder(listed);
    return listed;
}

void ForEachFolderEntry(const QString& dir,
                        const std::function<void(const QString& name, bool isFolder)>& visit) {
    QDirIterator entries(dir, QDir::AllEntries | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        // A fresh look at the path: a name decoded from invalid UTF-8 names no entry.
        const QFileInfo entry(entries.filePath());
        if (entry.exists())
            visit(entries.fileName(), entry.isDir());
    }
}

QString FindEntryIgnoringAsciiCase(const QString& dir, const QString& name, EntryKind kind) {
    const QString wanted = UpperCaseAscii(name);
    QString found;
    // The first match is always taken, and an exact spelling, once found, is kept; otherwise an
    // exact spelling or a smaller code-point order replaces it. Looking up "dYR" among "dyr",
    // "Dyr" and "DYR" gives "DYR" in any order, since 'D' < 'd'.
    const auto betterThanFound = [&](const QString& candidate) {
        if (found.isEmpty())
            return true;
        if (found == name)
            return false;
        return candidate == name || candidate < found;
    };
    ForEachFolderEntry(dir, [&](const QString& entryName, bool isFolder) {
        if (isFolder == (kind == EntryKind::Folder) && UpperCaseAscii(entryName) == wanted &&
            betterThanFound(entryName))
            found = entryName;
    });
    return found.isEmpty() ? name : found;
}

SeriesLocation FindSeriesFolder(const QStringList& roots, const QString& seriesName) {
    for (const QString& root : roots) {
        const QString folder = FindEntryIgnoringAsciiCase(root, seriesName, EntryKind::Folder);
        // Without a match the lookup hands back the listed name itself, so the root is taken only
        // where that name really is a folder.
        if (QFileInfo(root + folder).isDir())
            return {root, folder};
    }
    return {roots.value(0), seriesName};
}

QString CardPictureFileName(int fileNumber, bool doubleSize) {
    return QStringLiteral("bil") + QString::number(fileNumber) +
           (doubleSize ? QStringLiteral("@2x.bmp") : QStringLiteral(".bmp"));
}

QString CardPicturePath(const QString& programDir, const QString& seriesFolder, int fileNumber,
                        bool doubleSize) {
    return programDir + seriesFolder + u'/' + CardPictureFileName(fileNumber, doubleSize);
}

QString ProgramDirOf(const QString& programFilePath) {
    // "/games/kavoli" gives "/games/"; "kavoli" stays "kavoli".
    const qsizetype cut = programFilePath.lastIndexOf(u'/');
    return cut < 0 ? programFilePath : programFilePath.left(cut + 1);
}
