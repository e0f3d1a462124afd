// Checks the picture series that the build draws into the program folder.

#include "series/PictureNames.h"
#include "series/SeriesFolders.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>

namespace {

constexpr int kPictures = 12;
constexpr int kLargeSize = 100;
constexpr int kSmallSize = 80;

const std::array<const char*, 3> kSeriesFolders{"Dyr", "Frugt", "Trafik"};

QString picturePath(const char* series, int number, bool doubleSize = false) {
    return QStringLiteral(KAVOLI_GAME_DIR "/%1/").arg(series) +
           CardPictureFileName(number, doubleSize);
}

QImage loadPicture(const char* series, int number, bool doubleSize = false) {
    return QImage(picturePath(series, number, doubleSize), "BMP")
        .convertToFormat(QImage::Format_RGB32);
}

// Summed difference of the red, green and blue of two colours.
int colourDistance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

// Mean difference of two same-sized pictures, 0..255 per colour channel.
double meanDifference(const QImage& a, const QImage& b) {
    double total = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            total += colourDistance(a.pixel(x, y), b.pixel(x, y));
        }
    }
    return total / (3.0 * a.width() * a.height());
}

// The background tint: it covers more of the picture than any other colour.
QRgb mostCommonColour(const QImage& image) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    auto best = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        if (it->second > best->second) {
            best = it;
        }
    }
    return best->first;
}

// The middle of the picture, away from the corners of its background square.
QImage middle(const QImage& image) {
    const int margin = image.width() / 8;
    return image.copy(margin, margin, image.width() - 2 * margin, image.height() - 2 * margin);
}

// Whether a pixel belongs to the subject rather than to the background tint behind it.
bool standsOut(QRgb pixel, QRgb background) {
    return colourDistance(pixel, background) > 60;
}

// Share of the middle that stands out from the background; a blank picture has none.
double subjectShare(const QImage& image) {
    const QRgb background = mostCommonColour(image);
    const QImage centre = middle(image);
    int subject = 0;
    for (int y = 0; y < centre.height(); ++y) {
        for (int x = 0; x < centre.width(); ++x) {
            subject += standsOut(centre.pixel(x, y), background) ? 1 : 0;
        }
    }
    return double(subject) / (centre.width() * centre.height());
}

// The picture with its background made white, so that only the subjects are compared:
// the same subject twice on two tints is still the same picture to a child.
QImage subjectOnly(const QImage& image) {
    const QRgb background = mostCommonColour(image);
    QImage subject = image;
    for (int y = 0; y < subject.height(); ++y) {
        for (int x = 0; x < subject.width(); ++x) {
            if (!standsOut(subject.pixel(x, y), background)) {
                subject.setPixel(x, y, qRgb(255, 255, 255));
            }
        }
    }
    return subject;
}

// Share of the middle in strong colour: grey outlines and boxes have none.
double vividShare(const QImage& image) {
    const QImage centre = middle(image);
    int vivid = 0;
    for (int y = 0; y < centre.height(); ++y) {
        for (int x = 0; x < centre.width(); ++x) {
            const QColor colour(centre.pixel(x, y));
            vivid += colour.hsvSaturation() >= 128 && colour.value() >= 80 ? 1 : 0;
        }
    }
    return double(vivid) / (centre.width() * centre.height());
}

std::uint32_t littleEndian(const QByteArray& bytes, int offset, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | std::uint8_t(bytes[offset + i]);
    }
    return value;
}

// One file of one series: (folder, number 1..24, the copy at twice the pixels or not).
class PictureFile : public ::testing::TestWithParam<std::tuple<const char*, int, bool>> {
protected:
    const char* series() const { return std::get<0>(GetParam()); }
    int number() const { return std::get<1>(GetParam()); }
    bool doubleSize() const { return std::get<2>(GetParam()); }
    QString path() const { return picturePath(series(), number(), doubleSize()); }
    int expectedSize() const {
        return (number() <= kPictures ? kLargeSize : kSmallSize) * (doubleSize() ? 2 : 1);
    }
};

// The plain form every bitmap reader knows: 24 bits a pixel, uncompressed, no alpha.
TEST_P(PictureFile, IsPlainTwentyFourBitBitmap) {
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QByteArray bytes = file.readAll();
    ASSERT_GE(bytes.size(), 54);
    EXPECT_EQ(bytes.left(2), "BM");
    EXPECT_EQ(littleEndian(bytes, 2, 4), std::uint32_t(bytes.size())) << "file size field";
    EXPECT_EQ(littleEndian(bytes, 14, 4), 40u) << "info header size";
    EXPECT_EQ(littleEndian(bytes, 28, 2), 24u) << "bits per pixel";
    EXPECT_EQ(littleEndian(bytes, 30, 4), 0u) << "compression";
}

TEST_P(PictureFile, LoadsAtItsSize) {
    const QImage image(path(), "BMP");
    ASSERT_FALSE(image.isNull()) << path().toStdString();
    EXPECT_EQ(image.width(), expectedSize());
    EXPECT_EQ(image.height(), expectedSize());
    EXPECT_FALSE(image.hasAlphaChannel());
}

TEST_P(PictureFile, ShowsASubject) {
    const QImage image = loadPicture(series(), number(), doubleSize());
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(subjectShare(image), 0.15);
}

INSTANTIATE_TEST_SUITE_P(picture_series_files, PictureFile,
                         ::testing::Combine(::testing::ValuesIn(kSeriesFolders),
                                            ::testing::Range(1, 2 * kPictures + 1),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_bil" +
                                    std::to_string(std::get<1>(info.param)) +
                                    (std::get<2>(info.param) ? "_2x" : "");
                         });

// One whole series, compared picture against picture.
class PictureSeries : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        for (int p = 0; p < kPictures; ++p) {
            large[p] = loadPicture(GetParam(), p + 1);
            small[p] = loadPicture(GetParam(), p + 1 + kPictures);
            ASSERT_FALSE(large[p].isNull() || small[p].isNull()) << "picture " << p + 1;
        }
    }

    // The large picture brought down to the small size, for comparing with a small one.
    QImage shrunk(int p) const {
        return large[p].scaled(kSmallSize, kSmallSize, Qt::IgnoreAspectRatio,
                               Qt::SmoothTransformation);
    }

    std::array<QImage, kPictures> large;
    std::array<QImage, kPictures> small;
};

TEST_P(PictureSeries, PicturesArePairwiseClearlyDifferent) {
    std::array<QImage, kPictures> subjects;
    for (int p = 0; p < kPictures; ++p) {
        subjects[p] = subjectOnly(large[p]);
    }
    for (int a = 0; a < kPictures; ++a) {
        for (int b = a + 1; b < kPictures; ++b) {
            EXPECT_GT(meanDifference(subjects[a], subjects[b]), 12.0)
                << "bil" << a + 1 << " and bil" << b + 1;
        }
    }
}

// bil(p+12) must be picture p: nearest to it of all twelve, and close.
TEST_P(PictureSeries, SmallPictureIsItsLargeOne) {
    for (int p = 0; p < kPictures; ++p) {
        const double own = meanDifference(small[p], shrunk(p));
        EXPECT_LT(own, 8.0) << "bil" << p + 1 + kPictures;
        for (int other = 0; other < kPictures; ++other) {
            if (other != p) {
                EXPECT_LT(own, meanDifference(small[p], shrunk(other)))
                    << "bil" << p + 1 + kPictures << " looks more like bil" << other + 1;
            }
        }
    }
}

// Colour pictures, not grey outlines or boxes from a fallback font. Some subjects are grey
// themselves (an elephant), so the series is judged as a whole.
TEST_P(PictureSeries, IsInColour) {
    double vivid = 0;
    for (const QImage& image : large) {
        vivid += vividShare(image);
    }
    EXPECT_GT(vivid / kPictures, 0.08);
}

// bil<n>@2x is bil<n> drawn at twice the size: brought down to the plain size, close to it.
TEST_P(PictureSeries, DoubleSizeCopyIsThePlainPicture) {
    for (int number = 1; number <= 2 * kPictures; ++number) {
        const QImage plain = loadPicture(GetParam(), number);
        const QImage copy = loadPicture(GetParam(), number, true);
        ASSERT_FALSE(plain.isNull() || copy.isNull()) << "bil" << number;
        const QImage shrunkCopy =
            copy.scaled(plain.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(meanDifference(plain, shrunkCopy), 8.0) << "bil" << number << "@2x";
    }
}

// navne.txt names the twelve pictures for a screen reader, and navne.en.txt in English: in
// each, twelve different names.
TEST_P(PictureSeries, NamesEveryPictureInDanishAndEnglish) {
    for (const char* language : {"da", "en"}) {
        const QString fileName = PictureNamesFileName(QString::fromLatin1(language));
        QFile file(QStringLiteral(KAVOLI_GAME_DIR "/%1/%2").arg(GetParam(), fileName));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QStringList names =
            QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(names.size(), kPictures) << language;
        for (const QString& name : names) {
            EXPECT_EQ(name, name.trimmed());
            EXPECT_EQ(names.count(name), 1) << language << ": " << name.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(picture_series, PictureSeries, ::testing::ValuesIn(kSeriesFolders),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
