#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The program folder holds one folder per picture series, the sound folder and the high-score
// file. Names are compared with only the ASCII letters' case folded, so a series listed as
// "DYR" is the folder "Dyr" on disk, and "æbler" is listed as "æBLER".

// a..z become A..Z; every other character stays as it is.
QString UpperCaseAscii(const QString& name);

// The name under which a program-folder entry is listed as a picture series, or an empty
// text when the entry is no series: a plain file, the sound folder, "." or "..".
QString SeriesListingName(const QString& entryName, bool isFolder);

// The series listed from `roots`, the folders that hold series, in list order: each folder that
// SeriesListingName lists, once for all folders whose names differ only in case, in whichever
// root. Reads the folders whole, so the window's thread leaves it to a worker.
QStringList ListSeriesNames(const QStringList& roots);

// Calls `visit` for each entry of `dir` that is not hidden, in the file system's order.
// Entries whose names cannot be opened again (bytes that are no valid UTF-8) are left out.
void ForEachFolderEntry(const QString& dir,
                        const std::function<void(const QString& name, bool isFolder)>& visit);

enum class EntryKind { Folder, File };

// Where the series listed as `seriesName` lies: the first of `roots` that holds it (a player's
// own series before a shipped one of the same name) and its folder's name on disk. A series
// found nowhere is looked for under its listed name in the first root.
struct SeriesLocation {
    QString root;
    QString folder;
};
SeriesLocation FindSeriesFolder(const QStringList& roots, const QString& seriesName);

// The name on disk of the entry of `dir` of the given kind whose name equals `name` with
// the ASCII case folded. An entry spelled exactly so wins; among others the first in code-point
// order, so the choice does not depend on the file system's order. Without a match, `name`.
QString FindEntryIgnoringAsciiCase(const QString& dir, const QString& name, EntryKind kind);

// The name of picture file `fileNumber` (1..24) in a series folder: "bil7.bmp". Its copy at twice
// the pixels, which a series may hold beside it, is named as Qt names high-resolution images:
// "bil7@2x.bmp".
QString CardPictureFileName(int fileNumber, bool doubleSize = false);

// The picture file `fileNumber` (1..24) of the series folder `seriesFolder` (its name on disk),
// or its copy at twice the pixels.
QString CardPicturePath(const QString& programDir, const QString& seriesFolder, int fileNumber,
                        bool doubleSize = false);

// The folder of the program file `programFilePath`, with its trailing '/'; a path without a
// '/' stays whole.
QString ProgramDirOf(const QString& programFilePath);
