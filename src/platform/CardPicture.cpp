#include "platform/CardPicture.h"

#include "platform/BitmapFile.h"

#include <utility>

namespace {

constexpr int kDoubleSize = 2;

// The top-left `shownSize` of `image`, counted in pixels of the plain picture, with the image's
// device pixel ratio set to `ratio`. An image that fits is kept whole, without a copy.
QImage ShownPart(QImage image, int ratio, QSize shownSize) {
    const QRect shown = image.rect().intersected(QRect(QPoint(), shownSize * ratio));
    if (shown != image.rect())
        image = image.copy(shown);
    image.setDevicePixelRatio(ratio);
    return image;
}

} // namespace

CardPicture LoadCardPicture(const QString& plainPath, const QString& doublePath, qreal screenRatio,
                            QSize shownSize) {
    QImage plain = LoadBitmapFile(plainPath);
    if (plain.isNull())
        return {};
    const QSize size = plain.size();
    // The copy's header tells its size: one of another size is never read, however large.
    if (screenRatio > 1 && BitmapFileSize(doublePath) == size * kDoubleSize) {
        QImage sharp = LoadBitmapFile(doublePath);
        if (!sharp.isNull() && sharp.size() == size * kDoubleSize)
            return {ShownPart(std::move(sharp), kDoubleSize, shownSize), size};
    }
    return {ShownPart(std::move(plain), 1, shownSize), size};
}
