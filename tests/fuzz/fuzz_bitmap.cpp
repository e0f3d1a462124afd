// Fuzzes the reader of the card pictures: every input is either refused or decoded into a
// picture whose every pixel comes from the input, never from memory the reader left unwritten.
//
// How unwritten pixels show: DecodeBitmap decodes into the pixel memory of the image it is given
// when that already has the picture's size and format. Each picture accepted is decoded twice
// more, into images of its size and format whose memory this target has filled first with 0x00
// bytes and then with 0xff bytes. A pixel that the reader does not write keeps the fill, so the
// two pictures differ there. The check rests on no allocator setting: both fills are made here,
// and the target also stops unless the reader wrote into the very memory that was filled.

#include "platform/BitmapFile.h"

#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Decodes `bytes` into an image of `like`'s size, format and colour count, filled with `fill`.
QImage DecodeIntoFilled(const QByteArray& bytes, const QImage& like, unsigned char fill) {
    QImage image(like.size(), like.format());
    image.setColorCount(like.colorCount());
    std::memset(image.bits(), fill, static_cast<size_t>(image.sizeInBytes()));
    const uchar* filled = image.constBits();
    if (!DecodeBitmap(bytes, image) || image.constBits() != filled) {
        std::fprintf(stderr, "accepted input refused, or decoded into new memory\n");
        std::abort();
    }
    return image;
}

// Whether the pixels of the two images' rows are the same, the padding at row ends aside.
bool SamePixels(const QImage& a, const QImage& b) {
    const size_t rowBytes = (static_cast<size_t>(a.width()) * a.depth() + 7) / 8;
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), rowBytes) != 0)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QImage picture;
    if (!DecodeBitmap(bytes, picture))
        return 0;
    if (picture.isNull() || picture.width() > 4096 || picture.height() > 4096) {
        std::fprintf(stderr, "accepted a picture of %dx%d\n", picture.width(), picture.height());
        std::abort();
    }
    if (!SamePixels(DecodeIntoFilled(bytes, picture, 0x00),
                    DecodeIntoFilled(bytes, picture, 0xff))) {
        std::fprintf(stderr, "the reader left pixels of a %dx%d picture unwritten\n",
                     picture.width(), picture.height());
        std::abort();
    }
    // What the deal does next: the card shows it as a 32-bit pixmap.
    if (picture.convertToFormat(QImage::Format_ARGB32_Premultiplied).size() != picture.size()) {
        std::fprintf(stderr, "a %dx%d picture could not be shown\n", picture.width(),
                     picture.height());
        std::abort();
    }
    return 0;
}
