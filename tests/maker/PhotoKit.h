#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

// Photos with a known pattern, and what a card picture made from one must look like.

// The colours of the pattern, and black outside the centre square.
enum class PatternColour { Black, Red, Green, Blue, White };

// An upright photo of `size`: black except its centre square, whose four quarters are red (top
// left), green (top right), blue (bottom left) and white (bottom right).
QImage QuarterPattern(QSize size);

// The colour of the pattern nearest to `colour`.
PatternColour NearestPatternColour(QColor colour);

// Where a centred, upright card picture of QuarterPattern shows the wrong colour, described;
// empty when it shows the four quarters and no black at its edges.
QString QuarterPatternFaults(const QImage& picture);

// The pixels a camera stores for `upright` when it tags the file with EXIF `orientation` (1..8).
QImage StoredForOrientation(const QImage& upright, int orientation);

// `image` as JPEG bytes, with an EXIF orientation tag when `orientation` is not 0.
QByteArray JpegBytes(const QImage& image, int orientation = 0);

bool WriteFile(const QString& path, const QByteArray& bytes);
