/*
 * Checks how a photo file becomes a card picture. LoadPhoto decodes the file, turns it upright by
 * its EXIF orientation and shrinks it while decoding when fewer pixels are needed. CutArea places
 * the square cut inside the photo, and CardPicture scales that square to the card's side. Each
 * test writes its photo into a fresh temporary folder from the PhotoFiles fixture and compares the
 * result with the known layout from QuarterPattern. The last suite cuts JPEG files short and
 * expects LoadPhoto to refuse each one that does not decode whole, with an error text.
 */
#include "maker/PhotoKit.h"
#include "maker/PhotoPicture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cctype>
#include <string>

namespace {

// Fixture that gives each test its own temporary folder, so photo files never clash between tests.
class PhotoFiles : public testing::Test {
protected:
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = Path(name);
        // EXPECT rather than ASSERT, because this helper returns a path; a failed write shows up
        // again when the photo is loaded.
        EXPECT_TRUE(WriteFile(path, bytes));
        return path;
    }

private:
    // QTemporaryDir makes the folder on construction and deletes it, with everything in it, when
    // the fixture is destroyed.
    QTemporaryDir m_dir;
};

// --- EXIF orientation: every tag gives the same upright, centred picture. ---

class Orientation : public PhotoFiles, public testing::WithParamInterface<int> {};

TEST_P(Orientation, photoComesOutUprightAndCentred) {
    const int orientation = GetParam();
    const QImage upright = QuarterPattern(QSize(300, 200));
    // The stored pixels and the orientation tag are made from the same upright picture. Whichever
    // tag from 1 to 8 is used, a loader that follows the tag gets the upright 300 by 200 picture
    // back.
    const QString path =
        Write("photo.jpg", JpegBytes(StoredForOrientation(upright, orientation), orientation));

    // 100 pixels needed of a shorter side of 200: decoded at half size.
    const LoadedPhoto photo = LoadPhoto(path, 100);
    ASSERT_FALSE(photo.image.isNull()) << photo.error.toStdString();
    // 300 by 200 halved is 150 by 100, so any orientation that swaps width and height must be
    // undone before this size comes out.
    EXPECT_EQ(photo.image.size(), QSize(150, 100));
    for (int side : {100, 80}) {
        // Both card sides, 100 and 80, so a side that does not divide the photo evenly is checked
        // too.
        const QImage picture = CardPicture(photo.image, SquareCut{}, side);
        EXPECT_EQ(picture.size(), QSize(side, side));
        const QString faults = QuarterPatternFaults(picture);
        EXPECT_TRUE(faults.isEmpty()) << "side " << side << ": " << faults.toStdString();
    }
}

// testing::Range stops before its end, so this runs tags 1 to 8, the eight EXIF orientation
// values, named tag1 to tag8.
INSTANTIATE_TEST_SUITE_P(ExifTags, Orientation, testing::Range(1, 9),
                         [](const testing::TestParamInfo<int>& info) {
                             return "tag" + std::to_string(info.param);
                         });

// --- Shapes and sizes of photo. ---

struct SizeCase {
    const char* name;
    QSize size;
    const char* format;     // how the photo is stored
    int largestDecodedSide; // the decoder may not give more; 0: no limit
};

void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << c.name;
}

class PhotoSize : public PhotoFiles, public testing::WithParamInterface<SizeCase> {};

TEST_P(PhotoSize, centreSquareFillsTheCard) {
    const SizeCase& c = GetParam();
    const QImage upright = QuarterPattern(c.size);
    // QImage::save picks the file format from this suffix.
    const QString path = Path(QStringLiteral("photo.") + c.format);
    if (QByteArray(c.format) == "jpg")
        ASSERT_TRUE(WriteFile(path, JpegBytes(upright)));
    else
        ASSERT_TRUE(upright.save(path));

    // Decodes only as many pixels as a centred square at card side 100 needs, so large photos can
    // come back smaller than stored.
    const LoadedPhoto photo = LoadPhoto(path, ShorterSideNeeded(SquareCut{}, 100));
    ASSERT_FALSE(photo.image.isNull()) << photo.error.toStdString();
    if (c.largestDecodedSide > 0) {
        // For the 6000 by 4000 JPEG the limit is 750, which is 6000 divided by 8.
        EXPECT_LE(std::max(photo.image.width(), photo.image.height()), c.largestDecodedSide);
    }
    for (int side : {100, 80}) {
        const QImage picture = CardPicture(photo.image, SquareCut{}, side);
        ASSERT_EQ(picture.size(), QSize(side, side));
        // Every card picture, whatever the photo's format, must come out as 24-bit RGB with no
        // alpha.
        EXPECT_EQ(picture.format(), QImage::Format_RGB888);
        const QString faults = QuarterPatternFaults(picture);
        EXPECT_TRUE(faults.isEmpty()) << "side " << side << ": " << faults.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PhotoSize,
    testing::Values(
        SizeCase{"landscape", {300, 200}, "png", 0}, SizeCase{"portrait", {200, 300}, "png", 0},
        SizeCase{"square", {120, 120}, "bmp", 0}, SizeCase{"tiny, made larger", {8, 6}, "png", 0},
        SizeCase{"tiff", {300, 200}, "tiff", 0}, SizeCase{"webp", {200, 300}, "webp", 0},
        // 24 megapixels: the decoder shrinks it 8 times while decoding.
        SizeCase{"huge jpeg", {6000, 4000}, "jpg", 750}));

// --- Good scaling: fine detail averages out instead of aliasing. ---

TEST(CardPicture, fineStripesBecomeEvenGrey) {
    // One-pixel black and white stripes: any picking of single pixels gives black or white.
    QImage stripes(2000, 2000, QImage::Format_RGB32);
    // Each pixel is chosen by (x + y) % 2, so neighbours differ both across and down: a
    // checkerboard of single pixels.
    for (int y = 0; y < stripes.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(stripes.scanLine(y));
        for (int x = 0; x < stripes.width(); ++x)
            line[x] = (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    for (int side : {100, 80}) {
        // 2000 pixels into 100 or 80 means 20 or 25 photo pixels to each card pixel. Only
        // averaging them gives a grey near the middle of 0 and 255.
        const QImage picture = CardPicture(stripes, SquareCut{}, side);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const int grey = qGray(picture.pixel(x, y));
                // ASSERT stops at the first wrong pixel instead of reporting thousands.
                ASSERT_NEAR(grey, 128, 8) << "at " << x << "," << y << " of " << side;
            }
        }
    }
}

TEST(CardPicture, transparentPartsBecomeWhite) {
    QImage clear(50, 50, QImage::Format_ARGB32);
    // Every pixel has alpha 0, so the centre pixel shows what CardPicture puts behind
    // transparency.
    clear.fill(Qt::transparent);
    const QImage picture = CardPicture(clear, SquareCut{}, 80);
    EXPECT_EQ(picture.pixelColor(40, 40), QColor(Qt::white));
}

// --- The cut stays a square inside the photo. ---

struct CutCase {
    const char* name;
    // The cut asked for. As the cases bear out, it holds centre x, centre y and side: the centre
    // as shares of the photo's width and height, the side as a share of its shorter side.
    SquareCut asked;
    QSizeF photo;
    // The rectangle, in photo pixels, that CutArea must return.
    QRectF area;
};

void PrintTo(const CutCase& c, std::ostream* out) {
    *out << c.name;
}

class Cut : public testing::TestWithParam<CutCase> {};

TEST_P(Cut, staysInsideThePhoto) {
    const CutCase& c = GetParam();
    EXPECT_EQ(CutArea(c.photo, c.asked), c.area);
}

// Worked case: a half-size cut on 400 by 200 is 0.5 of the shorter side 200, a side of 100. Its
// centre is at x 0.25 × 400 = 100 and y 100, so the square starts at 50, 50. A centre on the left
// edge would start at -50 and is moved to 0. A centre y of 2.0 lies at 400, so the square is moved
// up to start at 100. A side of 3.0 is cut to 200, and 0.01, which is 2 pixels, is raised to 20
// here.
INSTANTIATE_TEST_SUITE_P(
    Areas, Cut,
    testing::Values(
        CutCase{"centre of landscape", {}, {400, 200}, {100, 0, 200, 200}},
        CutCase{"centre of portrait", {}, {200, 400}, {0, 100, 200, 200}},
        CutCase{"half size, top left", {0.25, 0.5, 0.5}, {400, 200}, {50, 50, 100, 100}},
        CutCase{"pushed past the left edge", {0.0, 0.5, 0.5}, {400, 200}, {0, 50, 100, 100}},
        CutCase{"pushed past the bottom", {0.5, 2.0, 0.5}, {400, 200}, {150, 100, 100, 100}},
        CutCase{"larger than the photo", {0.5, 0.5, 3.0}, {400, 200}, {100, 0, 200, 200}},
        CutCase{"smaller than the smallest", {0.5, 0.5, 0.01}, {400, 200}, {190, 90, 20, 20}}));

TEST(CardPicture, followsAMovedCut) {
    // Left half red, right half blue; a cut of the left edge shows only red.
    QImage photo(400, 200, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            photo.setPixel(x, y, qRgb(255, 0, 0));
    // On 400 by 200 a full-size cut is 200 square. Centred at x 0 it is moved to cover 0 to 200,
    // all red, so even column 99, its last, is red.
    const QImage picture = CardPicture(photo, SquareCut{0.0, 0.5, 1.0}, 100);
    EXPECT_EQ(NearestPatternColour(picture.pixelColor(99, 50)), PatternColour::Red);
    // Centred at x 1.0 the cut is moved to cover 200 to 400, all blue, down to its first column.
    EXPECT_EQ(
        NearestPatternColour(CardPicture(photo, SquareCut{1.0, 0.5, 1.0}, 100).pixelColor(0, 50)),
        PatternColour::Blue);
}

} // namespace

// --- A photo that does not decode whole is refused, not shown with a grey rest. ---

struct CutShortCase {
    const char* name;
    double keptShare;   // of the file's bytes, from its start; below 0, all but that many
    QByteArray trailer; // bytes after what is kept
    bool accepted;
};

void PrintTo(const CutShortCase& c, std::ostream* out) {
    *out << c.name;
}

class CutShortJpeg : public PhotoFiles, public testing::WithParamInterface<CutShortCase> {};

TEST_P(CutShortJpeg, isRefusedUnlessItIsWhole) {
    const CutShortCase& c = GetParam();
    // An EXIF tag, so the file holds a segment before its picture data.
    const QByteArray whole = JpegBytes(QuarterPattern(QSize(800, 600)), 6);
    // A share below 0 keeps all but that many bytes.
    const auto kept = c.keptShare < 0 ? whole.size() + static_cast<qsizetype>(c.keptShare)
                                      : static_cast<qsizetype>(whole.size() * c.keptShare);
    // With a share of 0.97, a 10000-byte file keeps its first 9700 bytes; the cast drops any
    // fraction. The trailer follows, so zeros or an end marker can sit after a cut.
    const QString path = Write(QStringLiteral("foto.jpg"), whole.first(kept) + c.trailer);
    const LoadedPhoto photo = LoadPhoto(path, 100);
    // Refusal must show on both fields together: a null image with an error text, or for an
    // accepted photo an image with an empty error.
    EXPECT_EQ(photo.image.isNull(), !c.accepted) << photo.error.toStdString();
    EXPECT_EQ(photo.error.isEmpty(), c.accepted) << photo.error.toStdString();
}

// JPEG data ends with the two-byte marker FF D9, so -2 keeps all the picture data and is accepted.
// An end marker added after a cut does not make the file whole.
INSTANTIATE_TEST_SUITE_P(
    Files, CutShortJpeg,
    testing::Values(CutShortCase{"whole", 1.0, {}, true},
                    CutShortCase{"whole, with bytes after its end", 1.0, "camera trailer", true},
                    CutShortCase{"cut in the middle", 0.5, {}, false},
                    CutShortCase{"cut near the end", 0.97, {}, false},
                    CutShortCase{"cut in its headers", 0.01, {}, false},
                    CutShortCase{"cut and padded with zeros", 0.6, QByteArray(4096, '\0'), false},
                    CutShortCase{"cut, with an end marker after", 0.6, "\xFF\xD9", false},
                    CutShortCase{"cut near the end, with an end marker after", 0.97, "\xFF\xD9",
                                 false},
                    CutShortCase{"whole but for its end marker", -2, {}, true}),
    [](const testing::TestParamInfo<CutShortCase>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        // For example, "whole, with bytes after its end" becomes
        // "whole__with_bytes_after_its_end".
        return name;
    });
