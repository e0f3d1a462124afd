// The windows on a screen of twice the resolution (QT_SCALE_FACTOR=2): pictures stay sharp and
// texts stand where they were laid out.

#include "windows/WindowTestKit.h"

#include "dialogs/Om.h"
#include "game/vend.h"
#include "platform/Glyphs.h"
#include "series/SeriesFolders.h"

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <iterator>

namespace {

constexpr int kScale = 2;

QImage ImageOf(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// What a grab of a widget should hold: `devicePixels` on the screen of twice the resolution.
QImage OnScreen(const QImage& devicePixels) {
    QImage image = devicePixels.convertToFormat(QImage::Format_ARGB32);
    image.setDevicePixelRatio(kScale);
    return image;
}

// Whether `picture` appears in `screen` at some place, every opaque pixel of it exactly.
bool ContainsExactly(const QImage& screen, const QImage& picture) {
    for (int top = 0; top + picture.height() <= screen.height(); ++top) {
        for (int left = 0; left + picture.width() <= screen.width(); ++left) {
            bool same = true;
            for (int y = 0; same && y < picture.height(); ++y) {
                for (int x = 0; same && x < picture.width(); ++x) {
                    const QRgb pixel = picture.pixel(x, y);
                    same = qAlpha(pixel) == 0 || screen.pixel(left + x, top + y) == pixel;
                }
            }
            if (same)
                return true;
        }
    }
    return false;
}

// The first row, counted in device pixels, that holds a pixel unlike the top-left one: where
// the text's ink begins.
int FirstInkedRow(const QImage& image) {
    const QRgb background = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background)
                return y;
        }
    }
    return -1;
}

// The label's text drawn at the top of a box of the label's size, as laid out.
QImage TextAtTheTop(const QLabel* label) {
    QImage image(label->size() * kScale, QImage::Format_ARGB32);
    image.setDevicePixelRatio(kScale);
    image.fill(label->palette().color(QPalette::Window));
    QPainter painter(&image);
    painter.setFont(label->font());
    painter.setPen(label->palette().color(QPalette::WindowText));
    painter.drawText(QRect(QPoint(), label->size()), Qt::AlignLeft | Qt::AlignTop, label->text());
    return image;
}

// A picture of file `fileNumber` at twice the pixels of the checkerboards: fine detail, which
// a scaled-up 80x80 picture cannot show, and different for each file.
QImage DoubleSizePicture(int fileNumber) {
    QImage image(160, 160, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y,
                           qRgb((x * 3 + fileNumber * 10) % 256, (y * 5) % 256, (x ^ y) % 256));
    }
    return image;
}

// The rows of the tables below name their widget by a function: the windows are made anew for
// each row, after the table is read.
struct ButtonRow {
    const char* name;
    QPushButton* (*button)();
    Glyph glyph;
};

const ButtonRow buttonRows[] = {
    {"new game", [] { return Form1->BitBtn1; }, Glyph::EmptyBoard},
    {"show all", [] { return Form1->BitBtn2; }, Glyph::ColouredBoard},
    {"music on", [] { return Form1->BitBtn14; }, Glyph::MusicCrossedOut},
    {"settings", [] { return Form1->BitBtn6; }, Glyph::ControlPanel},
    {"choose series", [] { return Form1->BitBtn12; }, Glyph::BoardWithArrow},
    {"high scores", [] { return Form1->BitBtn13; }, Glyph::Podium},
    {"about", [] { return Form1->BitBtn3; }, Glyph::Smiley},
    {"quit", [] { return Form1->BitBtn4; }, Glyph::OpenDoor},
    {"speed as it was", [] { return Form1->BitBtn5; }, Glyph::SliderToCentre},
    {"clock off", [] { return Form1->BitBtn8; }, Glyph::WatchStruck},
    {"reset clock", [] { return Form1->BitBtn9; }, Glyph::BarBackToStart},
    {"difficulty as it was", [] { return Form1->BitBtn10; }, Glyph::SliderToCentre},
    {"about box, back", [] { return OmForm->BitBtn1; }, Glyph::ArrowIntoOval},
};

struct LabelRow {
    const char* name;
    QLabel* (*label)();
};

const LabelRow logoRows[] = {
    {"settings panel", [] { return Form1->Image25; }},
    {"about box", [] { return OmForm->Image1; }},
};

// The labels of the settings panel that stand side by side in one row.
const LabelRow settingsLabelRows[] = {
    {"Hurtigt", [] { return Form1->Label6; }},  {"Langsomt", [] { return Form1->Label7; }},
    {"scale", [] { return Form1->Label4; }},    {"Øvede", [] { return Form1->Label1; }},
    {"Begynder", [] { return Form1->Label8; }},
};

template <typename Row, std::size_t count> void AddRowIndices(const Row (&rows)[count]) {
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < count; ++i)
        QTest::newRow(rows[i].name) << int(i);
}

} // namespace

class TestSharpPictures : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void buttonShowsItsGlyphAtTwiceItsSizePixelForPixel_data();
    void buttonShowsItsGlyphAtTwiceItsSizePixelForPixel();
    void logoIsDrawnAtTheScreensResolution_data();
    void logoIsDrawnAtTheScreensResolution();
    void cardPictureIsScaledWithoutSmoothing();
    void cardShowsItsDoubleSizePicturePixelForPixel();
    void unsoundDoubleSizePictureGivesWayToThePlainOne_data();
    void unsoundDoubleSizePictureGivesWayToThePlainOne();
    void labelTextStandsAtTheTopOfItsBox_data();
    void labelTextStandsAtTheTopOfItsBox();

private:
    std::unique_ptr<GameUnderTest> m_game;
};

void TestSharpPictures::init() {
    m_game = std::make_unique<GameUnderTest>();
    // The small layout's pictures (files 13..24) are checkerboards.
    m_game->folder.AddSeries(QStringLiteral("Dyr"));
    for (int file = 13; file <= 24; ++file) {
        const QString path = m_game->folder.Dir() + QStringLiteral("Dyr/bil%1.bmp").arg(file);
        QVERIFY(Checkerboard(80).save(path, "BMP"));
    }
    m_game->answers.Then(ChooseSeries(QStringLiteral("DYR")));
    m_game->Activate();
    QCOMPARE(Form1->devicePixelRatio(), qreal(kScale));
}

void TestSharpPictures::cleanup() {
    m_game.reset();
}

void TestSharpPictures::buttonShowsItsGlyphAtTwiceItsSizePixelForPixel_data() {
    AddRowIndices(buttonRows);
}

void TestSharpPictures::buttonShowsItsGlyphAtTwiceItsSizePixelForPixel() {
    QFETCH(int, row);
    const QImage design = ImageOf(DrawGlyph(buttonRows[row].glyph));
    const QImage doubled = design.scaled(design.size() * kScale);
    QVERIFY(ContainsExactly(ImageOf(buttonRows[row].button()->grab()), doubled));
}

void TestSharpPictures::logoIsDrawnAtTheScreensResolution_data() {
    AddRowIndices(logoRows);
}

void TestSharpPictures::logoIsDrawnAtTheScreensResolution() {
    QFETCH(int, row);
    QCOMPARE(ImageOf(logoRows[row].label()->grab()), ImageOf(DrawLogo(kScale)));
}

void TestSharpPictures::cardPictureIsScaledWithoutSmoothing() {
    Form1->BitBtn2->click(); // shows every card
    const QImage picture = ImageOf(Form1->Image[1]->grab());
    QCOMPARE(picture.size(), QSize(80, 80) * kScale);
    QImage doubled = Checkerboard(80).scaled(picture.size()).convertToFormat(picture.format());
    doubled.setDevicePixelRatio(kScale);
    QCOMPARE(picture, doubled);
}

void TestSharpPictures::cardShowsItsDoubleSizePicturePixelForPixel() {
    const QString series = m_game->folder.Dir() + QStringLiteral("Dyr/");
    for (int file = 13; file <= 24; ++file)
        QVERIFY(DoubleSizePicture(file).save(series + CardPictureFileName(file, true), "BMP"));
    Form1->BitBtn1->click(); // deals anew
    WaitForDeal();
    Form1->BitBtn2->click();
    for (int card = 1; card <= kCardCount; ++card) {
        const int file = Form1->GameState.PictureOfCard(card) + Form1->GameState.PictureOffset;
        QCOMPARE(Form1->Image[card]->size(), QSize(80, 80));
        QCOMPARE(ImageOf(Form1->Image[card]->grab()), OnScreen(DoubleSizePicture(file)));
    }
}

void TestSharpPictures::unsoundDoubleSizePictureGivesWayToThePlainOne_data() {
    QTest::addColumn<QByteArray>("content");
    QByteArray bitmap;
    QBuffer buffer(&bitmap);
    QVERIFY(buffer.open(QIODevice::WriteOnly) && DoubleSizePicture(13).save(&buffer, "BMP"));
    QByteArray wrongSize;
    QBuffer wrongBuffer(&wrongSize);
    QVERIFY(wrongBuffer.open(QIODevice::WriteOnly) &&
            DoubleSizePicture(13).copy(0, 0, 150, 150).save(&wrongBuffer, "BMP"));
    QTest::newRow("cut short") << bitmap.left(bitmap.size() - 200);
    QTest::newRow("no bitmap") << QByteArray("BM, and nothing more");
    QTest::newRow("150x150") << wrongSize;
    QTest::newRow("empty") << QByteArray();
}

// Every picture's copy at twice the pixels is unsound: the deal goes on without a word, with the
// plain pictures.
void TestSharpPictures::unsoundDoubleSizePictureGivesWayToThePlainOne() {
    QFETCH(QByteArray, content);
    for (int file = 13; file <= 24; ++file)
        m_game->folder.AddFile(QStringLiteral("Dyr/") + CardPictureFileName(file, true), content);
    Form1->BitBtn1->click();
    WaitForDeal();
    QVERIFY2(m_game->answers.Unanswered.isEmpty(),
             qPrintable(m_game->answers.Unanswered.join(", ")));
    QVERIFY(Form1->Timer2->isActive());
    Form1->BitBtn2->click();
    const QImage doubled = OnScreen(Checkerboard(80).scaled(QSize(80, 80) * kScale));
    for (int card = 1; card <= kCardCount; ++card)
        QCOMPARE(ImageOf(Form1->Image[card]->grab()), doubled);
}

void TestSharpPictures::labelTextStandsAtTheTopOfItsBox_data() {
    AddRowIndices(settingsLabelRows);
}

void TestSharpPictures::labelTextStandsAtTheTopOfItsBox() {
    QFETCH(int, row);
    QLabel* label = settingsLabelRows[row].label();
    const int inkTop = FirstInkedRow(ImageOf(label->grab()));
    QVERIFY(inkTop >= 0);
    QCOMPARE(inkTop, FirstInkedRow(TextAtTheTop(label)));
}

int main(int argc, char* argv[]) {
    qputenv("QT_SCALE_FACTOR", QByteArray::number(kScale));
    QApplication app(argc, argv);
    TestSharpPictures test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_sharp_pictures.moc"
