#include "platform/Glyphs.h"

#include <QTest>

class TestGlyphs : public QObject {
    Q_OBJECT
private slots:
    void toolBarGlyphsAre32x16() { QCOMPARE(DrawGlyph(Glyph::EmptyBoard).size(), QSize(32, 16)); }
};

QTEST_MAIN(TestGlyphs)
#include "test_glyphs.moc"
