/*
 * Checks the pictures drawn for the program's buttons, logo and icon. Each glyph in glyphRows must
 * have its button's size, a see-through lower-left pixel and some opaque pixels, and use only the
 * 16 VGA colours or full transparency. It must also look the same on each draw, differ from every
 * other glyph, and scale to hard-edged pixels at device pixel ratios 1.5, 2 and 3. ImageOf brings
 * every pixmap to ARGB32 so that pixels and whole images compare in one format, and CountPixels
 * counts what one predicate picks.
 */
#include "platform/Glyphs.h"

#include <QImage>
#include <QSet>
#include <QTest>

#include <cmath>
#include <iterator>

// Registers Glyph with the meta-type system so that it can be a QTest data column.
Q_DECLARE_METATYPE(Glyph)

namespace {

// Every glyph with the size its button is laid out for.
struct GlyphRow {
    const char* name;
    Glyph glyph;
    QSize size;
};

// Drives the data functions and the pairwise check; sizes are at ratio 1, so a 32x16 glyph drawn
// at ratio 2 has 64x32 device pixels.
const GlyphRow glyphRows[] = {
    {"EmptyBoard", Glyph::EmptyBoard, QSize(32, 16)},
    {"ColouredBoard", Glyph::ColouredBoard, QSize(32, 16)},
    {"MusicCrossedOut", Glyph::MusicCrossedOut, QSize(32, 16)},
    {"Music", Glyph::Music, QSize(32, 16)},
    {"ControlPanel", Glyph::ControlPanel, QSize(32, 16)},
    {"BoardWithArrow", Glyph::BoardWithArrow, QSize(32, 16)},
    {"Podium", Glyph::Podium, QSize(32, 16)},
    {"Smiley", Glyph::Smiley, QSize(32, 16)},
    {"OpenDoor", Glyph::OpenDoor, QSize(32, 16)},
    {"SliderToCentre", Glyph::SliderToCentre, QSize(39, 16)},
    {"WatchStruck", Glyph::WatchStruck, QSize(24, 16)},
    {"BarBackToStart", Glyph::BarBackToStart, QSize(40, 16)},
    {"ArrowIntoOval", Glyph::ArrowIntoOval, QSize(23, 28)},
};

// The 16 colours of the classic VGA palette.
const QSet<QRgb> palette = {
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff,
};

// One row per table entry, named by the entry's name.
void AddGlyphRows() {
    QTest::addColumn<Glyph>("glyph");
    QTest::addColumn<QSize>("size");
    for (const GlyphRow& row : glyphRows) {
        QTest::newRow(row.name) << row.glyph << row.size;
    }
}

// QImage equality requires the same format, so both sides of each comparison go through this
// conversion.
QImage ImageOf(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// The predicate is a plain function pointer, checked once for each pixel, row by row.
int CountPixels(const QImage& image, bool (*wanted)(QRgb)) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += wanted(image.pixel(x, y)) ? 1 : 0;
        }
    }
    return count;
}

bool IsOpaque(QRgb pixel) {
    return qAlpha(pixel) == 255;
}
bool IsTransparent(QRgb pixel) {
    return qAlpha(pixel) == 0;
}

// A pixel that is see-through or one of the 16 colours: no blend, no colour of its own.
bool IsClassic(QRgb pixel) {
    // A fully transparent pixel counts whatever its colour bits hold; partial alpha counts as a
    // blend.
    return IsTransparent(pixel) || palette.contains(pixel);
}
bool IsNotClassic(QRgb pixel) {
    return !IsClassic(pixel);
}

} // namespace

class TestGlyphs : public QObject {
    Q_OBJECT
private slots:
    void glyphHasTheSizeOfItsButton_data() { AddGlyphRows(); }
    void glyphHasTheSizeOfItsButton() {
        QFETCH(Glyph, glyph);
        QFETCH(QSize, size);
        QCOMPARE(DrawGlyph(glyph).size(), size);
    }

    void glyphLowerLeftPixelIsTransparent_data() { AddGlyphRows(); }
    void glyphLowerLeftPixelIsTransparent() {
        QFETCH(Glyph, glyph);
        const QImage image = ImageOf(DrawGlyph(glyph));
        // The lower-left pixel is column 0 of the last row.
        QCOMPARE(qAlpha(image.pixel(0, image.height() - 1)), 0);
    }

    void glyphHasAnOpaquePicture_data() { AddGlyphRows(); }
    void glyphHasAnOpaquePicture() {
        QFETCH(Glyph, glyph);
        QVERIFY(CountPixels(ImageOf(DrawGlyph(glyph)), IsOpaque) > 0);
    }

    void glyphUsesOnlyThe16Colours_data() { AddGlyphRows(); }
    void glyphUsesOnlyThe16Colours() {
        QFETCH(Glyph, glyph);
        // A count of 0 means no smoothed edge produced an in-between colour.
        QCOMPARE(CountPixels(ImageOf(DrawGlyph(glyph)), IsNotClassic), 0);
    }

    void glyphIsTheSameEachTime_data() { AddGlyphRows(); }
    void glyphIsTheSameEachTime() {
        QFETCH(Glyph, glyph);
        QCOMPARE(ImageOf(DrawGlyph(glyph)), ImageOf(DrawGlyph(glyph)));
    }

    void glyphsArePairwiseDifferent() {
        for (const GlyphRow& first : glyphRows) {
            // The inner loop starts one past the outer entry, so each pair is compared once: 13
            // entries give 78 pairs.
            for (const GlyphRow* second = &first + 1; second != std::end(glyphRows); ++second) {
                const bool same =
                    ImageOf(DrawGlyph(first.glyph)) == ImageOf(DrawGlyph(second->glyph));
                QVERIFY2(!same,
                         qPrintable(QString("%1 looks like %2").arg(first.name, second->name)));
            }
        }
    }

    void logoIs100x100AndOpaque() {
        const QImage logo = ImageOf(DrawLogo());
        QCOMPARE(logo.size(), QSize(100, 100));
        // All 10,000 pixels must be opaque.
        QCOMPARE(CountPixels(logo, IsOpaque), 100 * 100);
    }

    void logoIsTheSameEachTime() { QCOMPARE(ImageOf(DrawLogo()), ImageOf(DrawLogo())); }

    void iconOffersSize_data() {
        QTest::addColumn<int>("side");
        for (const int side : {16, 32, 48, 64, 128}) {
            // Rows are named like "16x16".
            QTest::addRow("%dx%d", side, side) << side;
        }
    }
    void iconOffersSize() {
        QFETCH(int, side);
        const QIcon icon = ProgramIcon();
        // The size must be listed by the icon itself, and the pixmap at that size must fill it and
        // be fully opaque.
        QVERIFY(icon.availableSizes().contains(QSize(side, side)));
        const QImage image = ImageOf(icon.pixmap(side, side));
        QCOMPARE(image.size(), QSize(side, side));
        QCOMPARE(CountPixels(image, IsOpaque), side * side);
    }

    void glyphAtAWholeRatioMakesEachPixelASquare_data() { AddGlyphRows(); }
    void glyphAtAWholeRatioMakesEachPixelASquare() {
        QFETCH(Glyph, glyph);
        QFETCH(QSize, size);
        for (const int ratio : {2, 3}) {
            const QPixmap drawn = DrawGlyph(glyph, ratio);
            QCOMPARE(drawn.devicePixelRatio(), qreal(ratio));
            // scaled keeps its default of nearest-pixel sampling and no kept aspect ratio, so each
            // source pixel becomes a ratio-by-ratio block, 2x2 or 3x3.
            QImage repeated = ImageOf(DrawGlyph(glyph)).scaled(size * ratio); // each pixel repeated
            // Gives the expected image the same ratio that the drawn pixmap carries.
            repeated.setDevicePixelRatio(ratio);
            QCOMPARE(ImageOf(drawn), repeated);
        }
    }

    void glyphAtOneAndAHalfKeepsHardEdges_data() { AddGlyphRows(); }
    void glyphAtOneAndAHalfKeepsHardEdges() {
        QFETCH(Glyph, glyph);
        QFETCH(QSize, size);
        const QImage drawn = ImageOf(DrawGlyph(glyph, 1.5));
        // A half pixel of width is rounded up: 39 becomes 58.5, then 59, and 23 becomes 35. Every
        // height in the table is even, so 16 gives exactly 24 and 28 gives 42.
        QCOMPARE(drawn.size(), QSize(std::ceil(size.width() * 1.5), size.height() * 3 / 2));
        QCOMPARE(CountPixels(drawn, IsNotClassic), 0); // no blend of two colours
    }

    // The icon's picture is drawn for the ratio it is asked for, and only once.
    void glyphIconIsDrawnForTheRatioAskedFor_data() {
        QTest::addColumn<qreal>("ratio");
        // Rows are named by %g: "1", "1.5" and "2".
        for (const qreal ratio : {1.0, 1.5, 2.0})
            QTest::addRow("%g", ratio) << ratio;
    }
    void glyphIconIsDrawnForTheRatioAskedFor() {
        QFETCH(qreal, ratio);
        const QIcon icon = GlyphIcon(Glyph::Podium);
        const QPixmap shown = icon.pixmap(QSize(32, 16), ratio);
        QCOMPARE(shown.devicePixelRatio(), ratio);
        QCOMPARE(ImageOf(shown), ImageOf(DrawGlyph(Glyph::Podium, ratio)));
        // The same cache key on a second request shows that the icon handed back the pixmap it had
        // drawn, not a new one.
        QCOMPARE(icon.pixmap(QSize(32, 16), ratio).cacheKey(), shown.cacheKey());
        // Asked without a ratio, the icon reports the button's logical size.
        QCOMPARE(icon.actualSize(QSize(32, 16)), QSize(32, 16));
    }

    void logoAtTwiceTheResolutionHasTwiceThePixels() {
        const QPixmap logo = DrawLogo(2);
        // At ratio 2 the logo has 200x200 device pixels for a logical 100x100.
        QCOMPARE(logo.size(), QSize(200, 200));
        QCOMPARE(logo.devicePixelRatio(), 2.0);
        // The logo icon at logical 100x100 and ratio 2 must give exactly DrawLogo(2)'s pixels.
        QCOMPARE(ImageOf(LogoIcon().pixmap(QSize(100, 100), 2.0)), ImageOf(logo));
    }

    void iconAt32x32UsesOnlyThe16Colours() {
        // The icon's 32x32 picture must keep to the 16 colours as well.
        QCOMPARE(CountPixels(ImageOf(ProgramIcon().pixmap(32, 32)), IsNotClassic), 0);
    }
};

QTEST_MAIN(TestGlyphs)
#include "test_glyphs.moc"
