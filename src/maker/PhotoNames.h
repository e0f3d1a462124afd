#pragma once

#include <QString>

// The names of a new series' twelve pictures, which a screen reader says for them.

// The name a photo's file suggests: its name without the extension, with '_' and runs of blanks
// as one blank ("Bedstemor_80 år.jpg" gives "Bedstemor 80 år"). A name that a camera, a phone,
// a messenger or a screenshot made ("IMG_20240612_141233.jpg", "DSC_0042.JPG", "P1010001.JPG",
// "WhatsApp Image 2024-06-12 at 14.12.33.jpeg", "Skærmbillede 2024-06-12 kl. 14.12.33.png", a
// date and time, digits only), or a series' own picture file ("bil7@2x.bmp"), says nothing worth
// hearing and suggests an empty name: the card is
// then called "billede" and its number until the family types a name.
QString NameFromFileName(const QString& path);

// Whether the file name `baseName` (without its extension) is one that a device made.
bool IsDeviceMadeName(const QString& baseName);
