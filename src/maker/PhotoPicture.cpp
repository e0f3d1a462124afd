#include "maker/PhotoPicture.h"

#include "platform/OutsideFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

SquareCut ClampCut(SquareCut cut, QSizeF photoSize) {
    cut.side = std::clamp(cut.side, kSmallestCutSide, 1.0);
    if (photoSize.isEmpty())
        return cut;
    const double shorter = std::min(photoSize.width(), photoSize.height());
    const double halfWidth = cut.side * shorter / 2 / photoSize.width();
    const double halfHeight = cut.side * shorter / 2 / photoSize.height();
    cut.centreX = std::clamp(cut.centreX, halfWidth, 1.0 - halfWidth);
    cut.centreY = std::clamp(cut.centreY, halfHeight, 1.0 - halfHeight);
    return cut;
}

QRectF CutArea(QSizeF photoSize, const SquareCut& cut) {
    const SquareCut inside = ClampCut(cut, photoSize);
    const double side = inside.side * std::min(photoSize.width(), photoSize.height());
    return QRectF(inside.centreX * photoSize.width() - side / 2,
                  inside.centreY * photoSize.height() - side / 2, side, side);
}

int ShorterSideNeeded(const SquareCut& cut, int side) {
    return static_cast<int>(std::ceil(side / std::clamp(cut.side, kSmallestCutSide, 1.0)));
}

namespace {

QString ReadFailureText(OutsideFileFailure failure) {
    switch (failure) {
    case OutsideFileFailure::None:
        break;
    case OutsideFileFailure::Missing:
        return QCoreApplication::translate("PhotoPicture", "filen findes ikke");
    case OutsideFileFailure::NotRegular:
        return QCoreApplication::translate("PhotoPicture", "det er ikke en almindelig fil");
    case OutsideFileFailure::Unreadable:
        return QCoreApplication::translate("PhotoPicture", "filen kan ikke læses");
    case OutsideFileFailure::TooLarge:
        return QCoreApplication::translate("PhotoPicture", "filen er større end %1 MB")
            .arg(kMaxPhotoBytes / (1024 * 1024));
    }
    return {};
}

// The JPEG decoder scales by 1/2, 1/4 or 1/8 while it decodes.
int ReductionFactor(int shorterSide, int shorterSideNeeded) {
    int factor = 1;
    while (factor < 8 && shorterSide / (factor * 2) >= shorterSideNeeded)
        factor *= 2;
    return factor;
}

int DivideRoundingUp(int value, int divisor) {
    return (value + divisor - 1) / divisor;
}

// Each pixel the mean of a 2x2 block. Repeated down to less than twice the card's size, it is an
// area average that aliases nothing, as one bilinear step from thousands of pixels to a hundred
// would, and it leaves the final smooth step only a small image.
QImage Halve(const QImage& image) {
    QImage half(image.width() / 2, image.height() / 2, QImage::Format_RGB32);
    for (int y = 0; y < half.height(); ++y) {
        const auto* upper = reinterpret_cast<const QRgb*>(image.constScanLine(2 * y));
        const auto* lower = reinterpret_cast<const QRgb*>(image.constScanLine(2 * y + 1));
        auto* out = reinterpret_cast<QRgb*>(half.scanLine(y));
        for (int x = 0; x < half.width(); ++x) {
            const QRgb a = upper[2 * x], b = upper[2 * x + 1], c = lower[2 * x],
                       d = lower[2 * x + 1];
            const auto mean = [&](int shift) {
                const auto part = [shift](QRgb pixel) { return int(pixel >> shift) & 0xFF; };
                return (part(a) + part(b) + part(c) + part(d) + 2) / 4;
            };
            out[x] = qRgb(mean(16), mean(8), mean(0));
        }
    }
    return half;
}

// A photo with transparent parts is laid on white, as a card's face is.
QImage Opaque(const QImage& image) {
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    return opaque;
}

bool IsRestartOrStandalone(uchar code) {
    return code == 0x01 || (code >= 0xD0 && code <= 0xD7);
}

// Whether the JPEG stream in `bytes` goes on to its end-of-image marker. Qt's reader gives a cut
// short file as a picture whose missing part is grey, and only warns; the segments are walked
// here by their lengths, so a thumbnail's own end marker inside the EXIF data does not count.
bool JpegReachesItsEnd(const QByteArray& bytes) {
    const qsizetype size = bytes.size();
    const auto at = [&bytes](qsizetype i) { return static_cast<uchar>(bytes[i]); };
    qsizetype i = 2; // after the start-of-image marker
    while (true) {
        // Bytes between segments are tolerated by the decoder; fill bytes precede a marker.
        while (i < size && at(i) != 0xFF)
            ++i;
        while (i < size && at(i) == 0xFF)
            ++i;
        if (i >= size)
            return false;
        const uchar code = at(i++);
        if (code == 0xD9)
            return true;
        if (IsRestartOrStandalone(code))
            continue;
        if (i + 2 > size)
            return false;
        i += (at(i) << 8) | at(i + 1);
        if (code != 0xDA)
            continue;
        // After a start of scan, the coded data runs to the next marker; FF 00 is a data byte.
        while (i + 1 < size &&
               !(at(i) == 0xFF && at(i + 1) != 0x00 && !IsRestartOrStandalone(at(i + 1))))
            ++i;
    }
}

} // namespace

LoadedPhoto LoadPhoto(const QString& path, int shorterSideNeeded) {
    OutsideFileRead read = ReadOutsideFile(path, kMaxPhotoBytes);
    if (!read.Ok())
        return {{}, ReadFailureText(read.failure)};
    QBuffer buffer(&read.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // The size as stored, before turning upright: the reduction is the same on both sides.
    const QSize stored = reader.size();
    if (stored.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize)) {
        const int factor =
            ReductionFactor(std::min(stored.width(), stored.height()), shorterSideNeeded);
        if (factor > 1) {
            reader.setScaledSize(QSize(DivideRoundingUp(stored.width(), factor),
                                       DivideRoundingUp(stored.height(), factor)));
            // Below 50 Qt's JPEG reader takes libjpeg's fast integer transform: a third faster,
            // and the difference does not show at a card's size.
            reader.setQuality(25);
        }
    }
    if (reader.format() == "jpeg" && !JpegReachesItsEnd(read.bytes))
        return {{},
                QCoreApplication::translate("PhotoPicture",
                                            "billedet er ikke helt, filen slutter for tidligt")};
    QImage image = reader.read();
    if (image.isNull())
        return {{},
                QCoreApplication::translate("PhotoPicture",
                                            "filen er ikke et billede, programmet kan læse")};
    return {image, {}};
}

QImage CardPicture(const QImage& photo, const SquareCut& cut, int side) {
    const QRectF area = CutArea(photo.size(), cut);
    const int pixels = std::max(1, static_cast<int>(std::lround(area.width())));
    const int left = std::clamp(static_cast<int>(std::lround(area.x())), 0, photo.width() - pixels);
    const int top = std::clamp(static_cast<int>(std::lround(area.y())), 0, photo.height() - pixels);
    QImage square = Opaque(photo.copy(left, top, pixels, pixels));
    while (square.width() >= 2 * side)
        square = Halve(square);
    return square.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB888);
}
