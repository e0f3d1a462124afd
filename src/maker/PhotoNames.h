#pragma once

#include <QString>

// The names of a new series' twelve pictures, which a screen reader says for them.

// The name a photo's file suggests: its name without the extension, cut into words at blanks,
// '_', '-', '.' and runs of digits (a camera's counter, a date), which are left out; the words
// joined by one blank. "IMG_2041.jpg" and "IMG2041.jpg" give "IMG", "Hunden_Bob-3.png" gives
// "Hunden Bob", and "2019-07-01.jpg" gives an empty name.
QString NameFromFileName(const QString& path);
