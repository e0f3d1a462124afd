#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The names of a new series' twelve pictures, which a screen reader says for them.

// The name a photo's file suggests: its name without the extension, cut into words at blanks,
// '_', '-', '.' and runs of digits (a camera's counter, a date), which are left out; the words
// joined by one blank. "IMG_2041.jpg" and "IMG2041.jpg" give "IMG", "Hunden_Bob-3.png" gives
// "Hunden Bob", and "2019-07-01.jpg" gives an empty name.
QString NameFromFileName(const QString& path);

// The longest name, in bytes of UTF-8, so that twelve of them fit the game's names file.
qsizetype LongestPictureNameBytes();

// `names` as the game's names file: one a line, UTF-8, each on one line with its blanks tidied
// and cut to LongestPictureNameBytes() at a character's end.
QByteArray PictureNamesText(const QStringList& names);
