#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// A card's picture as the board keeps it. A card's image takes the size of its picture and its
// slot clips whatever reaches past the slot's edge, so only the part the slot shows is kept: a
// picture of 4096x4096 would otherwise hold 64 MB for a corner of 83x82 pixels.
struct CardPicture {
    // The part of the picture that the slot shows, at the picture's own pixels (device pixel
    // ratio 1) or from its copy at twice the pixels (ratio 2). Null when the picture cannot be
    // read.
    QImage shown;
    // The whole picture's size, in pixels of its plain file: the size the card's image takes.
    QSize size;
};

// Reads the picture file `plainPath`, whose reading alone decides whether the card has a
// picture. Where the screen has more than one device pixel to a pixel (`screenRatio` above 1),
// it also reads the copy at twice the pixels, `doublePath`, and takes that instead where it is a
// sound bitmap of exactly twice the plain picture's size; a copy that is missing, broken or of
// another size is passed over without a word. Keeps the top-left `shownSize`, counted in pixels
// of the plain picture, that a slot shows.
CardPicture LoadCardPicture(const QString& plainPath, const QString& doublePath, qreal screenRatio,
                            QSize shownSize);
