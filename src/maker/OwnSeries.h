#pragma once

#include "maker/SeriesWriter.h"

#include <QList>
#include <QString>
#include <QStringList>

// The family's own picture series, which the maker lists and may open again, rename and delete.
//
// Installed, the player's data folder holds only the family's series (those that come with the
// game lie in the shared data folder), so every series there is theirs, also one copied in by
// hand. Portable, the program folder holds the game's own series beside the family's, under any
// names; there a series is the family's when the maker made it, which it tells by the hidden
// file it leaves in every series it writes. The game ignores that file, and it moves with the
// folder when the folder is renamed or copied. Its second line, where it has one, is the folder
// the series' photos were last chosen from, where the maker's file dialog opens for it.

inline constexpr char kMadeByMakerFile[] = ".kavoli-serie";

// The text of the file kMadeByMakerFile that remembers `photoFolder` (may be empty).
QByteArray MadeByMakerFileText(const QString& photoFolder);

enum class OwnSeries { All, MadeByMaker };

// The folder names (as on disk) of the family's series in `dir` (ending with '/'), sorted.
QStringList OwnSeriesFolders(const QString& dir, OwnSeries which);

struct OpenedSeries {
    QList<PhotoChoice> pictures; // the largest picture of each card, whole, and its name
    QString photoFolder;         // where its photos were last chosen from, while still a folder
    QString error;               // why the series cannot be opened, in Danish; empty when it can
};

// The twelve pictures of the series folder `folderPath` and their names from navne.txt, as
// photos to save again: each card's picture at twice the pixels where the series has it.
OpenedSeries OpenSeries(const QString& folderPath);

// Renames the series folder `folder` of `dir` to `newName`, under the rules of a new series'
// name; a series or file of that name is never replaced. The error in Danish, or empty.
QString RenameSeries(const QString& dir, const QString& folder, const QString& newName);
