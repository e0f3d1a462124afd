#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A series folder may name its twelve pictures in the file navne.txt: UTF-8, one name a line,
// in the order bil1..bil12. A screen reader then says a face-up card's picture by its name;
// without one, as "billede" and its number. A missing, short or broken file is no error.
// Beside it, the same names in another language of the program's texts, in navne.<language>.txt
// (navne.en.txt): the series that come with the game have them, the family's own have only the
// names they typed. A name that file lacks is said as navne.txt has it.

inline constexpr char kPictureNamesFile[] = "navne.txt";

// Enough for twelve long names; a bigger file is no list of names.
inline constexpr qint64 kPictureNamesMaxBytes = 4096;

// The names in `bytes`, one a line, blanks around them trimmed; at most twelve. None when the
// text is no valid UTF-8.
QStringList ParsePictureNames(const QByteArray& bytes);

// The names in the names file `path`, or none.
QStringList ReadPictureNamesFile(const QString& path);

// The names file of `language` ("da", "en"): navne.txt for Danish, the program's own language,
// and for a language code that is none.
QString PictureNamesFileName(const QString& language);

// The language of the program's texts as they are translated now: "da" without a translation.
QString TextsLanguage();

// The names in the series folder `seriesFolderPath` (ending with '/') in `language`, each one the
// language's file lacks from navne.txt; or none.
QStringList ReadPictureNames(const QString& seriesFolderPath, const QString& language);

// The names in the language of the program's texts, as the game says them.
QStringList ReadPictureNames(const QString& seriesFolderPath);

// The longest name, in bytes of UTF-8, so that twelve of them fit the names file.
qsizetype LongestPictureNameBytes();

// `names` as the names file: one a line, UTF-8, each on one line with its blanks tidied and cut
// to LongestPictureNameBytes() at a character's end.
QByteArray PictureNamesFileText(const QStringList& names);

// Picture 1..12 by its name in `names`, or "billede 4" where `names` has none for it.
QString PictureName(const QStringList& names, int picture);
