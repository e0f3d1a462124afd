#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

// Turning a photo into a card picture: read it upright, cut a square out of it and scale the
// square down to the card's size with good quality.

// The square cut out of an upright photo, in fractions, so that it stays the same cut whatever
// size the photo is decoded at.
struct SquareCut {
    double centreX = 0.5; // of the photo's width
    double centreY = 0.5; // of the photo's height
    double side = 1.0;    // of the photo's shorter side

    bool operator==(const SquareCut&) const = default;
};

// The smallest cut, as a share of the shorter side: smaller would only show the photo's grain.
constexpr double kSmallestCutSide = 0.1;

// `cut` with its side between kSmallestCutSide and 1 and its square moved inside a photo of
// `photoSize`.
SquareCut ClampCut(SquareCut cut, QSizeF photoSize);

// The square's area in the pixels of a photo of `photoSize`, after ClampCut.
QRectF CutArea(QSizeF photoSize, const SquareCut& cut);

// The photo file's size limit: a photo of 50 megapixels takes far less.
constexpr qint64 kMaxPhotoBytes = 200 * 1024 * 1024;

struct LoadedPhoto {
    QImage image;  // upright; null on failure
    QString error; // why the file could not be read, in Danish; empty on success
};

// Reads the photo at `path` upright by its EXIF orientation. Formats that can decode at a reduced
// size (JPEG) do so, as far as the shorter side keeps at least `shorterSideNeeded` pixels, so a
// large photo never takes its full size in memory.
LoadedPhoto LoadPhoto(const QString& path, int shorterSideNeeded);

// The photo's square `cut`, scaled to `side` x `side` pixels, 24 bits a pixel.
QImage CardPicture(const QImage& photo, const SquareCut& cut, int side);

// The shorter side a photo must be decoded with so that `cut` still gives `side` pixels.
int ShorterSideNeeded(const SquareCut& cut, int side);
