/*
 * Builds BMP files byte by byte for many encodings, writes each into a temporary folder, loads it
 * with LoadBitmapFile and compares its size and every pixel with the colours the generator put in.
 * A Variant describes one encoding. PixelData, InfoHeader and MasksAndPalette each produce one
 * section, and BitmapBytes joins them behind a 14-byte file header. Bad inputs come from patching
 * single header fields of good files with WithField, from cutting files short, or from odd file
 * system entries, and each must load as a null image. Pictures written by ImageMagick are checked
 * against ImageMagick's own decoding of them.
 */
#include "platform/BitmapFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// The test picture is 7x5: rows of every pixel size need padding, and the picture is symmetric
// neither top to bottom nor left to right, so a picture read upside down or back to front shows.
constexpr int kWidth = 7;
constexpr int kHeight = 5;

// Values of the header's compression field.
constexpr quint32 kUncompressed = 0;
constexpr quint32 kRunLength8 = 1;
constexpr quint32 kRunLength4 = 2;
constexpr quint32 kBitFields = 3;

// Where the header fields that the bad inputs change sit in the file.
constexpr int kPixelOffsetAt = 10;
// These offsets follow the 14-byte file header and fit headers of 40 bytes or more, not the
// 12-byte core header.
constexpr int kHeaderSizeAt = 14;
constexpr int kWidthAt = 18;
constexpr int kHeightAt = 22;
constexpr int kBitsPerPixelAt = 28;
constexpr int kCompressionAt = 30;
constexpr int kUsedColoursAt = 46;

// A colour of its own for every pixel of the true-colour pictures.
QRgb TrueColour(int x, int y) {
    // Each channel stays within 0..255 over the 7x5 picture: red 10..226, green 20..220, blue down
    // to 70 at (6, 4); red differs by column and green by row, so no two pixels match.
    return qRgb(10 + 36 * x, 20 + 50 * y, 250 - 20 * x - 15 * y);
}

// The palette pictures: a pattern with runs of equal pixels for the run-length encoders.
int PaletteIndex(int x, int y, int colourCount) {
    // Scaling the position by 2/3 repeats some indices: positions 0..5 give 0, 0, 1, 2, 2, 3. The
    // largest index, 22 at position 34, fits the 24-colour palette without wrapping, while 2 and
    // 16 colours wrap.
    return (y * kWidth + x) * 2 / 3 % colourCount;
}

QRgb PaletteColour(int index) {
    // The masks keep each channel in a byte for any index up to 255.
    return qRgb((index * 47) & 0xff, (60 + index * 101) & 0xff, (255 - index * 29) & 0xff);
}

// Where each channel sits in a 16, 24 or 32-bit pixel.
struct ChannelMasks {
    quint32 red = 0;
    quint32 green = 0;
    quint32 blue = 0;
    quint32 alpha = 0;
};

// 555 and 565 are 16-bit layouts, RedFirst swaps red and blue within 24 bits, and 8888 adds an
// alpha byte on top.
constexpr ChannelMasks kMasks555{0x7c00, 0x03e0, 0x001f};
constexpr ChannelMasks kMasks565{0xf800, 0x07e0, 0x001f};
constexpr ChannelMasks kMasks888{0xff0000, 0x00ff00, 0x0000ff};
constexpr ChannelMasks kMasksRedFirst{0x0000ff, 0x00ff00, 0xff0000};
constexpr ChannelMasks kMasks8888{0xff0000, 0x00ff00, 0x0000ff, 0xff000000};

// One encoding of the test picture; the defaults give a bottom-up, uncompressed, 24-bit picture
// with a 40-byte header.
struct Variant {
    std::string name;
    int headerSize = 40; // 12 (OS/2), 40, 108 (V4) or 124 (V5)
    int bitsPerPixel = 24;
    quint32 compression = kUncompressed;
    ChannelMasks masks = kMasks888; // true-colour pictures only
    int colourCount = 0;            // palette pictures only
    // Rows are stored top row first, and the header holds a negative height.
    bool topDown = false;
    // Run-length rows encoded the way ImageMagick writes them: runs only, over the row and its
    // padding to whole 32-bit words, so the last run reaches past the row or pads it.
    bool runsOverPadding = false;
};

// Lets googletest print a variant by its name in failure messages.
void PrintTo(const Variant& variant, std::ostream* out) {
    *out << variant.name;
}

// Named so that the bad inputs can start from these pictures.
const Variant kOneBit{.name = "OneBit", .bitsPerPixel = 1, .colourCount = 2};
const Variant kRgb24{.name = "Rgb24"};
const Variant kRle8{
    .name = "Rle8", .bitsPerPixel = 8, .compression = kRunLength8, .colourCount = 256};

// Every variant is loaded as it is and also, cut short, among the bad inputs.
const std::vector<Variant> kVariants = {
    kOneBit,
    {.name = "OneBitTopDown", .bitsPerPixel = 1, .colourCount = 2, .topDown = true},
    {.name = "FourBit", .bitsPerPixel = 4, .colourCount = 16},
    {.name = "EightBit", .bitsPerPixel = 8, .colourCount = 256},
    {.name = "EightBitShortPalette", .bitsPerPixel = 8, .colourCount = 24},
    kRle8,
    {.name = "Rle4", .bitsPerPixel = 4, .compression = kRunLength4, .colourCount = 16},
    {.name = "Rle8RunsOverPadding",
     .bitsPerPixel = 8,
     .compression = kRunLength8,
     .colourCount = 256,
     .runsOverPadding = true},
    {.name = "Rle4RunsOverPadding",
     .bitsPerPixel = 4,
     .compression = kRunLength4,
     .colourCount = 16,
     .runsOverPadding = true},
    {.name = "Rgb555", .bitsPerPixel = 16, .masks = kMasks555},
    {.name = "Rgb565BitFields", .bitsPerPixel = 16, .compression = kBitFields, .masks = kMasks565},
    kRgb24,
    {.name = "Rgb24TopDown", .topDown = true},
    {.name = "Rgb32", .bitsPerPixel = 32},
    {.name = "Rgb32BitFieldsRedFirst",
     .bitsPerPixel = 32,
     .compression = kBitFields,
     .masks = kMasksRedFirst},
    {.name = "V4Rgb24", .headerSize = 108},
    {.name = "V5Argb32BitFields",
     .headerSize = 124,
     .bitsPerPixel = 32,
     .compression = kBitFields,
     .masks = kMasks8888},
    {.name = "CoreEightBit", .headerSize = 12, .bitsPerPixel = 8, .colourCount = 256},
    {.name = "CoreRgb24", .headerSize = 12},
};

// Pictures of 1, 4 and 8 bits store palette indices; their masks stay at the 888 default.
bool HasPalette(const Variant& variant) {
    return variant.bitsPerPixel <= 8;
}

bool IsRunLength(const Variant& variant) {
    return variant.compression == kRunLength8 || variant.compression == kRunLength4;
}

QRgb ExpectedColour(const Variant& variant, int x, int y) {
    if (HasPalette(variant))
        return PaletteColour(PaletteIndex(x, y, variant.colourCount));
    return TrueColour(x, y);
}

// Clears the low bits a channel of popcount(mask) bits cannot hold: 226 in a 5-bit channel is 226
// >> 3 << 3 = 224, while an 8-bit mask leaves the channel unchanged.
int StoredBits(int channel, quint32 mask) {
    const int droppedBits = 8 - std::popcount(mask);
    return channel >> droppedBits << droppedBits;
}

// Qt 6.4 widens a 5 or 6-bit channel by shifting it, later versions also repeat its top bits in
// the bits below; so colours are compared in the bits the pixel stores.
QRgb StoredBits(QRgb colour, const ChannelMasks& masks) {
    return qRgba(StoredBits(qRed(colour), masks.red), StoredBits(qGreen(colour), masks.green),
                 StoredBits(qBlue(colour), masks.blue), qAlpha(colour));
}

// Keeps the top popcount(mask) bits of the channel and moves them to the mask's lowest set bit:
// red 226 in 0x7c00 is 28 << 10 = 0x7000.
quint32 PlaceInMask(int channel, quint32 mask) {
    return quint32(channel >> (8 - std::popcount(mask))) << std::countr_zero(mask);
}

// A palette picture stores its index; a true-colour one packs each channel into its mask.
quint32 PixelValue(const Variant& variant, int x, int y) {
    if (HasPalette(variant))
        return PaletteIndex(x, y, variant.colourCount);
    const QRgb colour = TrueColour(x, y);
    const ChannelMasks& masks = variant.masks;
    return PlaceInMask(qRed(colour), masks.red) | PlaceInMask(qGreen(colour), masks.green) |
           PlaceInMask(qBlue(colour), masks.blue) | masks.alpha; // opaque
}

// Lowest byte first; a byteCount below 4 drops the high bytes.
void AppendLittleEndian(QByteArray& bytes, quint32 value, int byteCount) {
    for (int i = 0; i < byteCount; ++i)
        bytes.append(char(value >> (8 * i) & 0xff));
}

// Pixels packed the bitmap way: small pixels high bits first, large ones little-endian, and the
// whole padded to `alignment` bytes.
QByteArray PackPixels(const std::vector<quint32>& pixels, int bitsPerPixel, int alignment) {
    QByteArray bytes;
    // Pixels below 8 bits share bytes: the first pixel takes the top bits, so a 1-bit pixel 0
    // shifts by 7 and the second 4-bit pixel by 0.
    if (bitsPerPixel < 8) {
        // Enough zero bytes for all pixels, rounded up to a whole byte before the padding below.
        bytes.fill('\0', (qsizetype(pixels.size()) * bitsPerPixel + 7) / 8);
        for (size_t i = 0; i < pixels.size(); ++i) {
            const size_t bit = i * bitsPerPixel;
            const int shift = 8 - bitsPerPixel - int(bit % 8);
            bytes[bit / 8] = char(quint8(bytes[bit / 8]) | pixels[i] << shift);
        }
    } else {
        for (quint32 pixel : pixels)
            AppendLittleEndian(bytes, pixel, bitsPerPixel / 8);
    }
    // Rows of uncompressed pictures pad to 4 bytes (7 pixels of 24 bits: 21 to 24 bytes); literal
    // pixels in run-length streams pad to 2.
    while (bytes.size() % alignment != 0)
        bytes.append('\0');
    return bytes;
}

std::vector<quint32> RowPixels(const Variant& variant, int y, int fromX = 0) {
    std::vector<quint32> pixels;
    for (int x = fromX; x < kWidth; ++x)
        pixels.push_back(PixelValue(variant, x, y));
    return pixels;
}

// One row as runs of equal pixels, then literal pixels that both encoders must pad: three bytes
// of 8-bit pixels, or five 4-bit pixels in three bytes.
QByteArray RunLengthRow(const Variant& variant, int y) {
    // Runs cover the first 4 pixels of an 8-bit row or the first 2 of a 4-bit row, so the literal
    // pixels are never taken into a run.
    const bool fourBit = variant.compression == kRunLength4;
    // Both counts are above 2, so after the 0 escape byte they cannot be read as end of line, end
    // of bitmap or a delta.
    const int literalCount = fourBit ? 5 : 3;
    const int runsEnd = kWidth - literalCount;
    QByteArray bytes;
    for (int x = 0; x < runsEnd;) {
        const quint32 index = PixelValue(variant, x, y);
        int length = 1;
        // A run stops at runsEnd even when the next pixel has the same index.
        while (x + length < runsEnd && PixelValue(variant, x + length, y) == index)
            ++length;
        bytes.append(char(length));
        // A 4-bit run alternates the two nibbles of its byte; the same index in both makes a run
        // of one colour.
        bytes.append(char(fourBit ? index << 4 | index : index));
        x += length;
    }
    bytes.append('\0');
    bytes.append(char(literalCount));
    // The escape 0 and its count come first, then the literal pixels: 3 bytes padded to 4, or five
    // 4-bit pixels in 3 bytes padded to 4.
    bytes.append(PackPixels(RowPixels(variant, y, runsEnd), variant.bitsPerPixel, 2));
    return bytes;
}

// One row as runs of equal pixels over the row and its padding to whole 32-bit words. Every
// other row is padded with its last pixel, so that its last run reaches past the row; the others
// with pixel 0, which no row ends with, so that a run of padding follows the row.
QByteArray RunsOverPaddingRow(const Variant& variant, int y) {
    const bool fourBit = variant.compression == kRunLength4;
    // 4 pixels a word at 8 bits, 8 at 4 bits; both round the 7-pixel row up to 8.
    const int pixelsPerWord = 32 / variant.bitsPerPixel;
    const int paddedWidth = (kWidth + pixelsPerWord - 1) / pixelsPerWord * pixelsPerWord;
    // Even rows pad with 0; odd rows repeat the last pixel, so the final run covers pixel 6 and
    // the padding pixel together.
    const quint32 padding = y % 2 == 0 ? 0 : PixelValue(variant, kWidth - 1, y);
    // Positions past the row read as the padding pixel, so runs span the row's end.
    const auto pixel = [&](int x) { return x < kWidth ? PixelValue(variant, x, y) : padding; };
    QByteArray bytes;
    for (int x = 0; x < paddedWidth;) {
        int length = 1;
        while (x + length < paddedWidth && pixel(x + length) == pixel(x))
            ++length;
        bytes.append(char(length));
        bytes.append(char(fourBit ? pixel(x) << 4 | pixel(x) : pixel(x)));
        x += length;
    }
    return bytes;
}

// Escape pairs of run-length streams, built with explicit sizes since they hold nul bytes.
const QByteArray kEndOfLine("\0\0", 2);
const QByteArray kEndOfBitmap("\0\1", 2);

QByteArray PixelData(const Variant& variant) {
    QByteArray bytes;
    for (int row = 0; row < kHeight; ++row) {
        // Unless top-down, the bottom row (y = 4) is stored first.
        const int y = variant.topDown ? row : kHeight - 1 - row;
        if (variant.runsOverPadding)
            bytes.append(RunsOverPaddingRow(variant, y) + kEndOfLine);
        else if (IsRunLength(variant))
            bytes.append(RunLengthRow(variant, y) + kEndOfLine);
        else
            bytes.append(PackPixels(RowPixels(variant, y), variant.bitsPerPixel, 4));
    }
    // Only run-length streams end with an end-of-bitmap marker.
    if (IsRunLength(variant))
        bytes.append(kEndOfBitmap);
    return bytes;
}

QByteArray InfoHeader(const Variant& variant, qsizetype pixelDataSize) {
    QByteArray header;
    AppendLittleEndian(header, variant.headerSize, 4);
    // The 12-byte core header holds 16-bit width and height and no compression, size or palette
    // fields.
    if (variant.headerSize == 12) {
        AppendLittleEndian(header, kWidth, 2);
        AppendLittleEndian(header, kHeight, 2);
        AppendLittleEndian(header, 1, 2); // planes
        AppendLittleEndian(header, variant.bitsPerPixel, 2);
        return header;
    }
    // A palette shorter than the pixel size allows, such as 24 of 256 colours, must be given in
    // the colours-used field; 0 there means the full 1 << bitsPerPixel.
    const bool shortPalette =
        HasPalette(variant) && variant.colourCount < 1 << variant.bitsPerPixel;
    AppendLittleEndian(header, kWidth, 4);
    // The negative height is stored as its 32-bit two's complement: -5 becomes 0xFFFFFFFB.
    AppendLittleEndian(header, variant.topDown ? -kHeight : kHeight, 4);
    AppendLittleEndian(header, 1, 2); // planes
    AppendLittleEndian(header, variant.bitsPerPixel, 2);
    AppendLittleEndian(header, variant.compression, 4);
    // Size of the pixel data in bytes.
    AppendLittleEndian(header, pixelDataSize, 4);
    AppendLittleEndian(header, 2835, 4); // 72 dots per inch, across and down
    AppendLittleEndian(header, 2835, 4);
    AppendLittleEndian(header, shortPalette ? variant.colourCount : 0, 4);
    AppendLittleEndian(header, 0, 4); // all colours important
    // V4 and V5 headers always hold four mask fields, left zero unless the compression is bit
    // fields.
    if (variant.headerSize >= 108) {
        const bool bitFields = variant.compression == kBitFields;
        for (quint32 mask :
             {variant.masks.red, variant.masks.green, variant.masks.blue, variant.masks.alpha})
            AppendLittleEndian(header, bitFields ? mask : 0, 4);
        AppendLittleEndian(header, 0x73524742, 4); // colour space 'sRGB'
        header.append(QByteArray(36 + 12, '\0'));  // end points and gamma, unused for sRGB
    }
    if (variant.headerSize == 124) {
        // Rendering intent value 4.
        AppendLittleEndian(header, 4, 4);    // rendering intent: pictures
        header.append(QByteArray(12, '\0')); // no colour profile, reserved
    }
    return header;
}

QByteArray MasksAndPalette(const Variant& variant) {
    QByteArray bytes;
    // A 40-byte header with bit fields is followed by three masks; V4 and V5 headers carry them
    // inside.
    if (variant.headerSize == 40 && variant.compression == kBitFields) {
        for (quint32 mask : {variant.masks.red, variant.masks.green, variant.masks.blue})
            AppendLittleEndian(bytes, mask, 4);
    }
    for (int index = 0; HasPalette(variant) && index < variant.colourCount; ++index) {
        const QRgb colour = PaletteColour(index);
        const int entrySize = variant.headerSize == 12 ? 3 : 4;
        // Palette entries are stored blue, green, red, then a zero byte that the 3-byte core
        // entries leave out.
        AppendLittleEndian(bytes, qBlue(colour) | qGreen(colour) << 8 | qRed(colour) << 16,
                           entrySize);
    }
    return bytes;
}

QByteArray BitmapBytes(const Variant& variant, const QByteArray& pixelData) {
    const QByteArray headers = InfoHeader(variant, pixelData.size()) + MasksAndPalette(variant);
    // Pixel data starts after the 14-byte file header, the info header, any masks and the palette.
    const int pixelOffset = 14 + headers.size();
    QByteArray bytes("BM");
    // File size field, then the pixel data offset after the reserved field.
    AppendLittleEndian(bytes, pixelOffset + pixelData.size(), 4);
    AppendLittleEndian(bytes, 0, 4); // reserved
    AppendLittleEndian(bytes, pixelOffset, 4);
    return bytes + headers + pixelData;
}

// The two-argument form lets bad inputs put their own pixel stream behind valid headers.
QByteArray BitmapBytes(const Variant& variant) {
    return BitmapBytes(variant, PixelData(variant));
}

// Takes the bytes by value and returns a patched copy; byteCount 2 fits the 16-bit bits-per-pixel
// field.
QByteArray WithField(QByteArray bytes, int offset, quint32 value, int byteCount = 4) {
    QByteArray field;
    AppendLittleEndian(field, value, byteCount);
    return bytes.replace(offset, byteCount, field);
}

// A 24-bit picture of the given size, with all its pixel data (black).
QByteArray WithSize(const QByteArray& rgb24, int width, int height) {
    // Keeps only the 54 bytes of file and info header, which is all of the palette-free 24-bit
    // picture before its pixels; a 4096-pixel row is 12288 bytes.
    const int bytesPerRow = (width * 3 + 3) / 4 * 4;
    return WithField(WithField(rgb24.left(54), kWidthAt, width), kHeightAt, height) +
           QByteArray(qsizetype(bytesPerRow) * qAbs(height), '\0');
}

// An 8-bit run-length stream that gives every row the same commands.
QByteArray RunLengthRows(const QByteArray& rowCommands) {
    // Each row's commands end with an end-of-line, and the stream ends with end of bitmap after
    // kHeight rows.
    return (rowCommands + kEndOfLine).repeated(kHeight) + kEndOfBitmap;
}

QByteArray RandomBytes(int count) {
    // A fixed seed gives the same 300 bytes on every run.
    std::mt19937 random(7);
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(char(random() & 0xff));
    return bytes;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Row by row, reduced to the bits the masks store, so it compares with ExpectedPixels.
std::vector<QRgb> Pixels(const QImage& image, const ChannelMasks& masks) {
    std::vector<QRgb> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            pixels.push_back(StoredBits(image.pixel(x, y), masks));
    return pixels;
}

std::vector<QRgb> ExpectedPixels(const Variant& variant) {
    std::vector<QRgb> pixels;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels.push_back(StoredBits(ExpectedColour(variant, x, y), variant.masks));
    return pixels;
}

class BitmapFileTest : public testing::Test {
protected:
    // Each test gets its own temporary folder, which is deleted afterwards.
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
    QString CardPath() const { return folder_.filePath("card.bmp"); }

private:
    QTemporaryDir folder_;
};

class LoadsVariant : public BitmapFileTest, public testing::WithParamInterface<Variant> {};

TEST_P(LoadsVariant, WithItsSizeAndColours) {
    WriteFile(CardPath(), BitmapBytes(GetParam()));

    const QImage image = LoadBitmapFile(CardPath());

    ASSERT_EQ(image.size(), QSize(kWidth, kHeight));
    // Compares every pixel in the same row-major order, so a flipped or mirrored picture fails.
    EXPECT_EQ(Pixels(image, GetParam().masks), ExpectedPixels(GetParam()));
}

// Test instances are named after each variant.
INSTANTIATE_TEST_SUITE_P(BitmapFile, LoadsVariant, testing::ValuesIn(kVariants),
                         [](const auto& info) { return info.param.name; });

struct SizeCase {
    int width;
    int height; // negative: top row first
};

void PrintTo(const SizeCase& size, std::ostream* out) {
    *out << size.width << "x" << size.height;
}

class LoadsUpToSizeLimit : public BitmapFileTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(LoadsUpToSizeLimit, WithItsSize) {
    const SizeCase size = GetParam();
    WriteFile(CardPath(), WithSize(BitmapBytes(kRgb24), size.width, size.height));

    EXPECT_EQ(LoadBitmapFile(CardPath()).size(), QSize(size.width, qAbs(size.height)));
}

// 4096 across, down, and top-down are accepted; the bad inputs try 4097 each way.
INSTANTIATE_TEST_SUITE_P(BitmapFile, LoadsUpToSizeLimit,
                         testing::Values(SizeCase{4096, 1}, SizeCase{1, 4096}, SizeCase{1, -4096}));

// Pictures written by ImageMagick as 8-bit run-length bitmaps, of widths that need padding and
// one that needs none, load as ImageMagick itself decodes them.
class LoadsImageMagickRunLength : public BitmapFileTest, public testing::WithParamInterface<int> {
protected:
    // Runs ImageMagick's convert; false when it cannot be run.
    static bool Convert(const QStringList& arguments) {
        QProcess convert;
        convert.start(QStringLiteral("convert"), arguments);
        // A timeout after 60 seconds, a crash or a nonzero exit code all count as failure.
        return convert.waitForFinished(60'000) && convert.exitStatus() == QProcess::NormalExit &&
               convert.exitCode() == 0;
    }
};

TEST_P(LoadsImageMagickRunLength, AsImageMagickDecodesIt) {
    if (QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty())
        GTEST_SKIP() << "ImageMagick's convert is not installed (scripts/setup installs it)";
    const int width = GetParam();
    // The picture is square, width pixels each way.
    const QString size = QStringLiteral("%1x%1").arg(width);
    const QString reference = CardPath() + QStringLiteral(".png");
    // A gradient with a circle and a rectangle, reduced to 64 palette colours and written as a
    // run-length BMP3 file.
    ASSERT_TRUE(
        Convert({"-size", size, "gradient:red-blue", "-fill", "yellow", "-draw",
                 "circle 40,40 40,70", "-fill", "green", "-draw", "rectangle 0,0 20,97", "-colors",
                 "64", "-type", "Palette", "-compress", "RLE", "BMP3:" + CardPath()}));
    // ImageMagick's own decoding of the bitmap, saved as PNG, is the expected picture.
    ASSERT_TRUE(Convert({CardPath(), reference}));
    QFile written(CardPath());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Compression field 1 (8-bit run length), so the test cannot pass on an uncompressed file.
    ASSERT_EQ(written.read(kCompressionAt + 4).mid(kCompressionAt), QByteArray("\1\0\0\0", 4))
        << "ImageMagick wrote no 8-bit run-length bitmap";

    const QImage image = LoadBitmapFile(CardPath());

    ASSERT_EQ(image.size(), QSize(width, width));
    const QImage expected(reference);
    ASSERT_EQ(expected.size(), image.size());
    EXPECT_EQ(Pixels(image, kMasks888), Pixels(expected, kMasks888));
}

// 97, 98 and 99 leave 8-bit rows short of a whole 32-bit word; 100 fills whole words.
INSTANTIATE_TEST_SUITE_P(BitmapFile, LoadsImageMagickRunLength, testing::Values(97, 98, 99, 100));

struct BadInput {
    std::string name;
    std::function<void(const QString& path)> create; // puts the bad input at `path`
};

void PrintTo(const BadInput& input, std::ostream* out) {
    *out << input.name;
}

// The lambda keeps its own copy of the bytes for when the test runs.
BadInput BadFile(std::string name, const QByteArray& bytes) {
    return {std::move(name), [bytes](const QString& path) { WriteFile(path, bytes); }};
}

// Each entry changes one thing of a good file, or puts something at the path that is not a regular
// bitmap file.
std::vector<BadInput> BadInputs() {
    const QByteArray rgb24 = BitmapBytes(kRgb24);
    const QByteArray rle8 = BitmapBytes(kRle8);
    std::vector<BadInput> inputs = {
        {"MissingFile", [](const QString&) {}},
        {"Folder", [](const QString& path) { QDir().mkpath(path); }},
        BadFile("EmptyFile", {}),
        BadFile("RandomBytes", RandomBytes(300)),
        BadFile("FileHeaderOnly", rgb24.left(14)),
        BadFile("InfoHeaderCutShort", rgb24.left(30)),
        BadFile("UnknownHeaderSize", WithField(rgb24, kHeaderSizeAt, 56)),
        BadFile("TwoBitPixels", WithField(rgb24, kBitsPerPixelAt, 2, 2)),
        BadFile("RunLengthTrueColour", WithField(rgb24, kCompressionAt, kRunLength8)),
        BadFile("ZeroWidth", WithField(rgb24, kWidthAt, 0)),
        BadFile("ZeroHeight", WithField(rgb24, kHeightAt, 0)),
        BadFile("HugeWidthAndHeight",
                WithField(WithField(rgb24, kWidthAt, 0x7fffffff), kHeightAt, 0x7fffffff)),
        BadFile("HugeTopDownHeight", WithField(rgb24, kHeightAt, 0x80000000)),
        BadFile("PixelDataBeyondFile", WithField(rgb24, kPixelOffsetAt, 1 << 20)),
        BadFile("PixelDataInsideHeader", WithField(rgb24, kPixelOffsetAt, 14)),
        BadFile("PaletteLongerThanFile", WithField(BitmapBytes(kOneBit), kUsedColoursAt, 256)),
        BadFile("RunLengthTopDown", WithField(rle8, kHeightAt, quint32(-kHeight))),
        BadFile("RunLengthWithoutEndMarker", rle8.chopped(kEndOfBitmap.size())),
        BadFile("RunLengthRowTooShort", BitmapBytes(kRle8, RunLengthRows("\6\1"))),
        // Qt keeps the literal pixels that fit in the row but reads only their bytes.
        BadFile("RunLengthLiteralPastRowEnd",
                BitmapBytes(kRle8, RunLengthRows(QByteArray("\0\10", 2) + QByteArray(8, '\1')))),
        BadFile("RunLengthRunAfterLastRow",
                BitmapBytes(kRle8, (QByteArray("\7\1") + kEndOfLine).repeated(kHeight) +
                                       QByteArray("\1\1") + kEndOfBitmap)),
        BadFile("WidthOver4096", WithSize(rgb24, 4097, 1)),
        BadFile("HeightOver4096", WithSize(rgb24, 1, 4097)),
        BadFile("TopDownHeightOver4096", WithSize(rgb24, 1, -4097)),
        {"Fifo",
         [](const QString& path) {
             // mkfifo returns 0 once the named pipe exists at the path.
             ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
         }},
        {"LinkToDevZero",
         [](const QString& path) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path)); }},
        BadFile("RunLengthDelta",
                BitmapBytes(kRle8, RunLengthRows(QByteArray("\3\1\0\2\1\0\3\1", 8)))),
    };
    // Each variant is cut by one byte and by half its pixel data; both must be rejected.
    for (const Variant& variant : kVariants) {
        const QByteArray bytes = BitmapBytes(variant);
        inputs.push_back(BadFile(variant.name + "CutByOneByte", bytes.chopped(1)));
        inputs.push_back(BadFile(variant.name + "CutByHalfItsPixels",
                                 bytes.chopped(PixelData(variant).size() / 2)));
    }
    return inputs;
}

class RejectsBadInput : public BitmapFileTest, public testing::WithParamInterface<BadInput> {};

TEST_P(RejectsBadInput, WithNullImage) {
    GetParam().create(CardPath());

    // A null image is how LoadBitmapFile reports any failure here.
    EXPECT_TRUE(LoadBitmapFile(CardPath()).isNull());
}

INSTANTIATE_TEST_SUITE_P(BitmapFile, RejectsBadInput, testing::ValuesIn(BadInputs()),
                         [](const auto& info) { return info.param.name; });

} // namespace
