/*
 * Makes test photos with a known four-colour pattern, finds which pattern colour a pixel is
 * nearest to, and builds JPEG bytes that carry a camera's pixels and its EXIF orientation tag. A
 * test draws QuarterPattern, turns it with StoredForOrientation and writes it with JpegBytes under
 * the matching tag. It then checks the card picture the maker made with QuarterPatternFaults,
 * which reads every probe through NearestPatternColour, so JPEG's small colour shifts are not
 * counted as faults.
 */
#include "maker/PhotoKit.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTransform>

#include <array>

namespace {

// Ties one pattern colour to its pure RGB value and to the name used in fault messages.
struct Named {
    PatternColour colour;
    QColor rgb;
    const char* name;
};

const std::array<Named, 5> kColours{{
    {PatternColour::Black, Qt::black, "black"},
    {PatternColour::Red, Qt::red, "red"},
    {PatternColour::Green, Qt::green, "green"},
    {PatternColour::Blue, Qt::blue, "blue"},
    {PatternColour::White, Qt::white, "white"},
}};

// Squared distance in RGB, which is enough for ranking and fits an int: the most it can be is 3 ×
// 255² = 195075.
int Distance(QColor a, QColor b) {
    const int red = a.red() - b.red(), green = a.green() - b.green(), blue = a.blue() - b.blue();
    return red * red + green * green + blue * blue;
}

// Gives "?" only for a colour that has no entry in kColours.
const char* Name(PatternColour colour) {
    for (const Named& named : kColours) {
        if (named.colour == colour)
            return named.name;
    }
    return "?";
}

QImage Rotated(const QImage& image, int degrees) {
    return image.transformed(QTransform().rotate(degrees));
}

} // namespace

QImage QuarterPattern(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    // The pattern fills the largest centred square. For 400x200, side is 200 and the square starts
    // at (100, 0), so black fills 100 pixels on each side.
    const int side = std::min(size.width(), size.height());
    const QRect square((size.width() - side) / 2, (size.height() - side) / 2, side, side);
    const int half = side / 2;
    QPainter painter(&image);
    painter.fillRect(square.x(), square.y(), half, half, Qt::red);
    // The right and bottom quarters take side − half pixels, so an odd side such as 101 gives
    // quarters of 50 and 51 pixels and leaves no black seam between them.
    painter.fillRect(square.x() + half, square.y(), side - half, half, Qt::green);
    painter.fillRect(square.x(), square.y() + half, half, side - half, Qt::blue);
    painter.fillRect(square.x() + half, square.y() + half, side - half, side - half, Qt::white);
    return image;
}

PatternColour NearestPatternColour(QColor colour) {
    // Starts from black and moves on only when a distance is strictly smaller, so a tie goes to
    // the earlier entry in kColours.
    const Named* nearest = &kColours[0];
    for (const Named& named : kColours) {
        if (Distance(colour, named.rgb) < Distance(colour, nearest->rgb))
            nearest = &named;
    }
    return nearest->colour;
}

QString QuarterPatternFaults(const QImage& picture) {
    // The picture is taken to be square, because only its width sets the probe points. For side
    // 100, near is 25 and far is 74, and the edge probes sit at 1 and 98.
    const int side = picture.width();
    const int near = side / 4, far = side - 1 - side / 4, edge = 1, otherEdge = side - 2;
    struct Probe {
        int x, y;
        PatternColour expected;
    };
    // The quarters' middles, and points one pixel in from each edge.
    const Probe probes[] = {
        {near, near, PatternColour::Red},        {far, near, PatternColour::Green},
        {near, far, PatternColour::Blue},        {far, far, PatternColour::White},
        {edge, near, PatternColour::Red},        {near, edge, PatternColour::Red},
        {otherEdge, near, PatternColour::Green}, {far, edge, PatternColour::Green},
        {edge, far, PatternColour::Blue},        {near, otherEdge, PatternColour::Blue},
        {otherEdge, far, PatternColour::White},  {far, otherEdge, PatternColour::White},
    };
    QString faults;
    // Each wrong probe adds one entry, so an empty result means all twelve probes matched.
    for (const Probe& probe : probes) {
        const PatternColour seen = NearestPatternColour(picture.pixelColor(probe.x, probe.y));
        if (seen != probe.expected)
            faults += QStringLiteral("(%1,%2) is %3, not %4; ")
                          .arg(probe.x)
                          .arg(probe.y)
                          .arg(Name(seen), Name(probe.expected));
    }
    return faults;
}

// For cases 2 to 8 it stores the pixels that the viewer's turn or flip for that tag brings back to
// upright. Tag 1, and any value not listed, stores the photo unchanged.
QImage StoredForOrientation(const QImage& upright, int orientation) {
    switch (orientation) {
    case 2: // shown mirrored left to right
        return upright.mirrored(true, false);
    case 3: // shown turned half round
        return upright.mirrored(true, true);
    case 4: // shown mirrored top to bottom
        return upright.mirrored(false, true);
    case 5: // shown transposed
        return Rotated(upright, 90).mirrored(true, false);
    case 6: // shown turned a quarter clockwise
        return Rotated(upright, 270);
    case 7: // shown transposed across the other diagonal
        return Rotated(upright, 90).mirrored(false, true);
    case 8: // shown turned a quarter anticlockwise
        return Rotated(upright, 90);
    default:
        return upright;
    }
}

QByteArray JpegBytes(const QImage& image, int orientation) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    // Quality 95 keeps the pattern's colours close to pure, so the nearest-colour checks do not
    // land near a boundary.
    writer.setQuality(95);
    writer.write(image);
    if (orientation == 0)
        return jpeg;
    // An APP1 segment holding a little-endian TIFF header and one IFD with the orientation tag.
    QByteArray exif("Exif\0\0", 6);
    exif += QByteArray("II*\0\x08\0\0\0", 8);
    exif += QByteArray("\x01\0", 2);                     // one entry
    exif += QByteArray("\x12\x01\x03\0\x01\0\0\0", 8);   // 0x0112, SHORT, count 1
    exif += char(orientation) + QByteArray("\0\0\0", 3); // the value
    exif += QByteArray("\0\0\0\0", 4);                   // no next IFD
    QByteArray segment("\xFF\xE1", 2);
    // The length field counts its own two bytes. The EXIF body built here is 6 + 8 + 2 + 12 + 4 =
    // 32 bytes, so length is 34, and it is written high byte first.
    const int length = int(exif.size()) + 2;
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    segment += exif;
    return jpeg.insert(2, segment); // right after the start-of-image marker
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
