#include "platform/BitmapFile.h"

#include "platform/OutsideFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <optional>
#include <unistd.h>

namespace {

// Sizes of the file header and of the picture headers that may follow it.
constexpr qint64 kFileHeaderSize = 14;
constexpr qint64 kCoreHeaderSize = 12; // the old OS/2 header, 16-bit sizes, 3-byte palette
constexpr qint64 kInfoHeaderSize = 40;
constexpr qint64 kV4HeaderSize = 108;
constexpr qint64 kV5HeaderSize = 124;
constexpr qint64 kColourMasksSize = 12; // red, green and blue masks after a 40-byte header

// How the pixels are stored.
constexpr quint32 kUncompressed = 0;
constexpr quint32 kRunLength8 = 1;
constexpr quint32 kRunLength4 = 2;
constexpr quint32 kBitFields = 3;

// The escapes of a run-length stream: a zero count followed by one of these.
constexpr quint8 kEndOfLine = 0;
constexpr quint8 kEndOfBitmap = 1;
constexpr quint8 kDelta = 2;

// A card picture is about 100 pixels a side; the limit keeps a hostile header from making us
// allocate gigabytes for the twelve pictures of a deal.
constexpr qint64 kLargestSide = 4096;

// The largest picture accepted takes 64 MB as 32-bit pixels, and a run-length stream of runs of
// one pixel takes 2 bytes a pixel; so a larger file holds no picture worth reading.
constexpr qint64 kLargestFileSize = kLargestSide * kLargestSide * 4 + 1024 * 1024;

struct BitmapHeader {
    qint64 headerSize = 0;
    qint64 width = 0;
    qint64 height = 0; // negative when the rows are stored top row first
    int bitsPerPixel = 0;
    quint32 compression = kUncompressed;
    qint64 usedColours = 0; // 0 means all the colours the bit depth allows
    qint64 paletteEntrySize = 4;
    qint64 pixelOffset = 0; // where the pixel data starts in the file
};

quint16 Read16(const QByteArray& bytes, qint64 offset) {
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

quint32 Read32(const QByteArray& bytes, qint64 offset) {
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

bool IsKnownHeaderSize(qint64 size) {
    return size == kCoreHeaderSize || size == kInfoHeaderSize || size == kV4HeaderSize ||
           size == kV5HeaderSize;
}

std::optional<BitmapHeader> ReadHeader(const QByteArray& bytes) {
    if (bytes.size() < kFileHeaderSize + 4 || !bytes.startsWith("BM"))
        return std::nullopt;
    BitmapHeader header;
    header.pixelOffset = Read32(bytes, 10);
    header.headerSize = Read32(bytes, 14);
    if (!IsKnownHeaderSize(header.headerSize) || bytes.size() < kFileHeaderSize + header.headerSize)
        return std::nullopt;

    if (header.headerSize == kCoreHeaderSize) {
        header.width = Read16(bytes, 18);
        header.height = Read16(bytes, 20);
        header.bitsPerPixel = Read16(bytes, 24);
        header.paletteEntrySize = 3;
    } else {
        header.width = static_cast<qint32>(Read32(bytes, 18));
        header.height = static_cast<qint32>(Read32(bytes, 22));
        header.bitsPerPixel = Read16(bytes, 28);
        header.compression = Read32(bytes, 30);
        header.usedColours = Read32(bytes, 46);
    }
    return header;
}

bool HasSaneSize(const BitmapHeader& header) {
    return header.width >= 1 && header.width <= kLargestSide && header.height != 0 &&
           header.height >= -kLargestSide && header.height <= kLargestSide;
}

bool HasSupportedEncoding(const BitmapHeader& header) {
    const int bits = header.bitsPerPixel;
    switch (header.compression) {
    case kUncompressed:
        return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case kBitFields:
        return bits == 16 || bits == 32;
    // Run-length pictures are always stored bottom row first.
    case kRunLength8:
        return bits == 8 && header.height > 0;
    case kRunLength4:
        return bits == 4 && header.height > 0;
    default:
        return false;
    }
}

qint64 PaletteColourCount(const BitmapHeader& header) {
    if (header.bitsPerPixel > 8)
        return 0;
    return header.usedColours != 0 ? header.usedColours : qint64(1) << header.bitsPerPixel;
}

// Where the headers, colour masks and palette end and the pixel data may begin.
qint64 PaletteEnd(const BitmapHeader& header) {
    qint64 end = kFileHeaderSize + header.headerSize;
    if (header.headerSize == kInfoHeaderSize && header.compression == kBitFields)
        end += kColourMasksSize;
    return end + PaletteColourCount(header) * header.paletteEntrySize;
}

bool HoldsAllRows(const BitmapHeader& header, qint64 fileSize) {
    const qint64 bytesPerRow = (header.width * header.bitsPerPixel + 31) / 32 * 4;
    return header.pixelOffset + bytesPerRow * qAbs(header.height) <= fileSize;
}

// Walks the run-length stream without decoding it. Qt stops quietly where a stream is cut short
// and leaves the pixels that no run paints uninitialised, so the stream must paint every pixel of
// every row and end with its end-of-bitmap marker inside the file. A delta jump skips pixels, so
// it is refused too; paint programs write whole rows.
//
// Some writers (ImageMagick among them) encode each row with its padding to a multiple of four
// bytes, so a run may reach past the end of its row, or a row may end with a run of padding. Qt
// drops those pixels, and since a run takes two bytes whatever its length the stream stays in
// step. Literal pixels are different: Qt cuts the ones beyond the row but reads only the bytes
// it keeps, and would take the rest for commands; so a literal must fit in its row.
bool HoldsWholeRunLengthStream(const QByteArray& bytes, const BitmapHeader& header) {
    qint64 pos = header.pixelOffset;
    qint64 x = 0;
    qint64 rowsDone = 0;
    while (pos + 2 <= bytes.size()) {
        const quint8 count = bytes[pos];
        const quint8 code = bytes[pos + 1];
        pos += 2;
        if (count > 0) { // a run of one colour, or of two alternating ones for 4-bit pixels
            if (rowsDone == header.height)
                return false;
            x = std::min(x + count, header.width);
        } else if (code == kEndOfLine) {
            if (x != header.width || rowsDone == header.height)
                return false;
            x = 0;
            ++rowsDone;
        } else if (code == kEndOfBitmap) {
            const bool lastRowEnded = rowsDone == header.height && x == 0;
            const bool lastRowFull = rowsDone == header.height - 1 && x == header.width;
            return lastRowEnded || lastRowFull;
        } else if (code == kDelta) {
            return false;
        } else { // `code` literal pixels, padded to an even number of bytes
            x += code;
            if (x > header.width || rowsDone == header.height)
                return false;
            const qint64 literalBytes = header.compression == kRunLength4 ? (code + 1) / 2 : code;
            pos += literalBytes + literalBytes % 2;
        }
    }
    return false;
}

// Whether the file holds everything its header promises, so that Qt reads no further than the
// file and leaves no pixel unset.
bool IsWholeBitmap(const QByteArray& bytes) {
    const std::optional<BitmapHeader> header = ReadHeader(bytes);
    if (!header || !HasSaneSize(*header) || !HasSupportedEncoding(*header))
        return false;
    if (PaletteColourCount(*header) > 256 || header->pixelOffset < PaletteEnd(*header))
        return false;
    const bool runLength = header->compression == kRunLength8 || header->compression == kRunLength4;
    return runLength ? HoldsWholeRunLengthStream(bytes, *header)
                     : HoldsAllRows(*header, bytes.size());
}

} // namespace

bool DecodeBitmap(const QByteArray& bytes, QImage& image) {
    if (!IsWholeBitmap(bytes))
        return false;
    // Qt's own bitmap reader only: left to detect the format, Qt would load every image format
    // plugin there is, with the libraries they need, to ask each whether it reads bitmaps.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    return reader.read(&image);
}

QSize BitmapFileSize(const QString& path) {
    const OutsideFileOpen file = OpenOutsideFile(path);
    if (!file.Ok())
        return {};
    QByteArray headers(kFileHeaderSize + kV5HeaderSize, Qt::Uninitialized);
    const ssize_t got = ::pread(file.file.Get(), headers.data(), size_t(headers.size()), 0);
    if (got <= 0)
        return {};
    headers.truncate(got);
    const std::optional<BitmapHeader> header = ReadHeader(headers);
    if (!header || !HasSaneSize(*header))
        return {};
    return QSize(int(header->width), int(qAbs(header->height)));
}

QImage LoadBitmapFile(const QString& path) {
    const OutsideFileRead file = ReadOutsideFile(path, kLargestFileSize);
    QImage image;
    if (!file.Ok() || !DecodeBitmap(file.bytes, image))
        return {};
    return image;
}
