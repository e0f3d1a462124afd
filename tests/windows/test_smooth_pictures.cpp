// The card pictures on a screen of one and a half times the resolution (QT_SCALE_FACTOR=1.5):
// a series' pictures at twice the pixels are what the cards show, scaled down smoothly.

#include "windows/WindowTestKit.h"

#include "game/vend.h"
#include "series/SeriesFolders.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

constexpr qreal kScale = 1.5;

QImage Filled(int side, QColor colour) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

class TestSmoothPictures : public QObject {
    Q_OBJECT
private slots:
    void cardShowsItsDoubleSizePictureSmoothly();
};

// The plain pictures are red, their copies at twice the pixels black and white squares.
void TestSmoothPictures::cardShowsItsDoubleSizePictureSmoothly() {
    GameUnderTest game;
    game.folder.AddSeries(QStringLiteral("Dyr"), {});
    const QString series = game.folder.Dir() + QStringLiteral("Dyr/");
    for (int file = 13; file <= 24; ++file) {
        QVERIFY(Filled(80, Qt::red).save(series + CardPictureFileName(file), "BMP"));
        QVERIFY(Checkerboard(160).save(series + CardPictureFileName(file, true), "BMP"));
    }
    game.answers.Then(ChooseSeries(QStringLiteral("DYR")));
    game.Activate();
    QCOMPARE(Form1->devicePixelRatioF(), kScale);
    Form1->BitBtn2->click(); // shows every card

    const QImage shown = Form1->Image[1]->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), QSize(120, 120));
    int grey = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb pixel = shown.pixel(x, y);
            QVERIFY2(qRed(pixel) == qGreen(pixel), "drawn from the copy at twice the pixels");
            grey += qRed(pixel) > 32 && qRed(pixel) < 224 ? 1 : 0;
        }
    }
    QVERIFY2(grey > shown.width() * shown.height() * 9 / 10, "scaled smoothly");
}

int main(int argc, char* argv[]) {
    qputenv("QT_SCALE_FACTOR", QByteArray::number(kScale));
    QApplication app(argc, argv);
    TestSmoothPictures test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_smooth_pictures.moc"
