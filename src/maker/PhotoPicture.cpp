#include "maker/PhotoPicture.h"

#include "platform/OutsideFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE

#include <jerror.h>
#include <jpeglib.h>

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

// How the check of a JPEG's data went; libjpeg reports through these.
struct JpegCheck {
    jpeg_error_mgr errors{};
    std::jmp_buf failed{};
    bool dataRanOut = false;
};

JpegCheck& CheckOf(j_common_ptr info) {
    return *static_cast<JpegCheck*>(info->client_data);
}

// The one warning that tells a picture whose coded data ends before its last pixel, whether the
// file ends there or an end marker follows: the decoder fills the rest with grey. Other warnings
// (bytes between segments, a missing end marker after whole data) leave the picture whole.
void NoteRunningOut(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_HIT_MARKER)
        CheckOf(info).dataRanOut = true;
}

[[noreturn]] void StopChecking(j_common_ptr info) {
    std::longjmp(CheckOf(info).failed, 1);
}

// Whether the JPEG in `bytes` decodes whole. Qt's reader gives a picture cut short with a grey
// rest, and only warns on its log; so the data is decoded once more here, at an eighth of its
// size, where libjpeg says whether it ran out.
bool JpegDecodesWhole(const QByteArray& bytes) {
    jpeg_decompress_struct info{};
    JpegCheck check;
    info.err = jpeg_std_error(&check.errors);
    check.errors.error_exit = StopChecking;
    check.errors.emit_message = NoteRunningOut;
    info.client_data = &check;
    jpeg_create_decompress(&info);
    if (setjmp(check.failed)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.scale_num = 1;
    info.scale_denom = 8;
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&info);
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * info.output_components, 1);
    while (info.output_scanline < info.output_height && !check.dataRanOut)
        jpeg_read_scanlines(&info, row, 1);
    const bool whole = !check.dataRanOut;
    jpeg_destroy_decompress(&info);
    return whole;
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
    if (reader.format() == "jpeg" && !JpegDecodesWhole(read.bytes))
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
