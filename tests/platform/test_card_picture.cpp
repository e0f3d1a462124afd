#include "platform/CardPicture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// What a slot of the small layout shows of a picture: 83x82 from the image's place in it.
constexpr QSize kShown{83, 82};

// A picture whose every pixel differs from its neighbours, with `seed` telling two apart.
QImage Pattern(QSize size, int seed) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + seed) % 256, (y * 13 + seed) % 256, (x + y) % 256));
    }
    return image;
}

class CardPictureFiles : public ::testing::Test {
protected:
    QString PlainPath() const { return m_dir.filePath("bil13.bmp"); }
    QString DoublePath() const { return m_dir.filePath("bil13@2x.bmp"); }

    static void Save(const QImage& image, const QString& path) {
        ASSERT_TRUE(image.save(path, "BMP")) << path.toStdString();
    }

    CardPicture Load(qreal screenRatio, QSize shown = kShown) const {
        return LoadCardPicture(PlainPath(), DoublePath(), screenRatio, shown);
    }

private:
    QTemporaryDir m_dir;
};

// The copy at twice the pixels as a series may hold it, or fail to.
enum class Copy { Missing, Sound, CutShort, NoBitmap, WrongSize, OddSize };

struct CopyRow {
    const char* name;
    qreal screenRatio;
    Copy copy;
    bool sharp; // the copy at twice the pixels is what the card keeps
};

std::ostream& operator<<(std::ostream& out, const CopyRow& row) {
    return out << row.name;
}

class CopyAtTwiceThePixels : public CardPictureFiles,
                             public ::testing::WithParamInterface<CopyRow> {};

TEST_P(CopyAtTwiceThePixels, IsTakenOnlyWhereSoundAndTheScreenIsFiner) {
    const CopyRow& row = GetParam();
    const QImage plain = Pattern({80, 80}, 1);
    const QImage sharp = Pattern({160, 160}, 2);
    Save(plain, PlainPath());
    switch (row.copy) {
    case Copy::Missing:
        break;
    case Copy::Sound:
        Save(sharp, DoublePath());
        break;
    case Copy::CutShort: {
        Save(sharp, DoublePath());
        QFile file(DoublePath());
        ASSERT_TRUE(file.resize(file.size() - 100));
        break;
    }
    case Copy::NoBitmap: {
        QFile file(DoublePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no bitmap at all");
        break;
    }
    case Copy::WrongSize:
        Save(Pattern({150, 150}, 2), DoublePath());
        break;
    case Copy::OddSize:
        Save(Pattern({159, 160}, 2), DoublePath());
        break;
    }

    const CardPicture picture = Load(row.screenRatio);
    EXPECT_EQ(picture.size, QSize(80, 80));
    EXPECT_EQ(picture.shown.devicePixelRatio(), row.sharp ? 2.0 : 1.0);
    EXPECT_EQ(picture.shown.convertToFormat(QImage::Format_RGB32), row.sharp ? sharp : plain);
}

const CopyRow copyRows[] = {
    {"ratio_1_sound_copy", 1, Copy::Sound, false},
    {"ratio_1_5_sound_copy", 1.5, Copy::Sound, true},
    {"ratio_2_sound_copy", 2, Copy::Sound, true},
    {"ratio_2_missing_copy", 2, Copy::Missing, false},
    {"ratio_2_copy_cut_short", 2, Copy::CutShort, false},
    {"ratio_2_copy_no_bitmap", 2, Copy::NoBitmap, false},
    {"ratio_2_copy_150x150", 2, Copy::WrongSize, false},
    {"ratio_2_copy_159x160", 2, Copy::OddSize, false},
};

INSTANTIATE_TEST_SUITE_P(CardPicture, CopyAtTwiceThePixels, ::testing::ValuesIn(copyRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The plain file alone decides whether the card has a picture.
TEST_F(CardPictureFiles, NoPlainPictureIsNoPictureWhateverTheCopy) {
    Save(Pattern({160, 160}, 2), DoublePath());
    EXPECT_TRUE(Load(2).shown.isNull());
}

// The slot clips a picture larger than itself at its right and bottom edges.
TEST_F(CardPictureFiles, KeepsOnlyTheTopLeftThatTheSlotShows) {
    const QImage plain = Pattern({300, 200}, 1);
    Save(plain, PlainPath());
    const CardPicture picture = Load(1);
    EXPECT_EQ(picture.size, QSize(300, 200));
    EXPECT_EQ(picture.shown.convertToFormat(QImage::Format_RGB32),
              plain.copy(QRect(QPoint(), kShown)));
}

TEST_F(CardPictureFiles, KeepsTheSlotsWorthOfTheCopyAtItsPixels) {
    const QImage sharp = Pattern({600, 400}, 2);
    Save(Pattern({300, 200}, 1), PlainPath());
    Save(sharp, DoublePath());
    const CardPicture picture = Load(2);
    EXPECT_EQ(picture.size, QSize(300, 200));
    EXPECT_EQ(picture.shown.devicePixelRatio(), 2.0);
    EXPECT_EQ(picture.shown.convertToFormat(QImage::Format_RGB32),
              sharp.copy(QRect(QPoint(), kShown * 2)));
}

// A picture narrower than the slot but taller is cut at the bottom only.
TEST_F(CardPictureFiles, KeepsAPictureThatFitsOneWayWholeThatWay) {
    const QImage plain = Pattern({40, 120}, 1);
    Save(plain, PlainPath());
    EXPECT_EQ(Load(1).shown.convertToFormat(QImage::Format_RGB32),
              plain.copy(0, 0, 40, kShown.height()));
}

} // namespace
