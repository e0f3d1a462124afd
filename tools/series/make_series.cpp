// Draws the game's picture series: one folder per series, each with 24 bitmaps and their copies
// at twice the pixels. bil1..bil12 are twelve pictures at 100x100; bil13..bil24 are the same
// pictures, in the same order, at 80x80. bil1@2x..bil24@2x are each drawn anew at twice the
// size, 200x200 and 160x160, for screens of more than one device pixel to a pixel. Each picture
// is one colour emoji on a light rounded square of its own tint.
// navne.txt names the twelve pictures in Danish, one a line in the order bil1..bil12, for a
// screen reader; navne.en.txt names them in English for the English game.
//
// Usage: make_series OUTDIR   (needs a font database, so run with QT_QPA_PLATFORM=offscreen)

#include "series/PictureNames.h"
#include "series/SeriesFolders.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <array>

namespace {

constexpr int kPicturesPerSeries = 12;
constexpr int kLargeSize = 100;
constexpr int kSmallSize = 80;
constexpr int kDoubleSize = 2;

const QString kEmojiFamily = QStringLiteral("Noto Color Emoji");
// The font holds bitmaps drawn for 109 pixels per em; asking for that size keeps them unscaled.
constexpr int kGlyphPixels = 109;

// Light tints; the twelve pictures of a series each get a different one.
constexpr QRgb kRose = qRgb(0xFF, 0xD3, 0xDE);
constexpr QRgb kPeach = qRgb(0xFF, 0xDC, 0xBF);
constexpr QRgb kLemon = qRgb(0xFF, 0xF3, 0xB0);
constexpr QRgb kLime = qRgb(0xE4, 0xF6, 0xB8);
constexpr QRgb kMint = qRgb(0xC6, 0xF0, 0xD2);
constexpr QRgb kAqua = qRgb(0xC0, 0xEE, 0xEC);
constexpr QRgb kSky = qRgb(0xCA, 0xE4, 0xFF);
constexpr QRgb kPeriwinkle = qRgb(0xD6, 0xDA, 0xFF);
constexpr QRgb kLilac = qRgb(0xE6, 0xD3, 0xFF);
constexpr QRgb kOrchid = qRgb(0xF8, 0xD2, 0xF2);
constexpr QRgb kSand = qRgb(0xF0, 0xE4, 0xCC);
constexpr QRgb kPearl = qRgb(0xE4, 0xE9, 0xEE);

struct Picture {
    const char* emoji; // UTF-8
    QRgb tint;
    const char* name;        // in Danish, UTF-8
    const char* englishName; // UTF-8
};

struct Series {
    const char* folder;
    std::array<Picture, kPicturesPerSeries> pictures;
};

// Subjects chosen so that shapes and colours differ; tints chosen to stand apart from them.
const std::array<Series, 3> kSeries{{
    {"Dyr",
     {{
         {"\U0001F418", kLemon, "elefant", "elephant"},
         {"\U0001F992", kSky, "giraf", "giraffe"},
         {"\U0001F438", kRose, "frø", "frog"},
         {"\U0001F437", kMint, "gris", "pig"},
         {"\U0001F427", kSand, "pingvin", "penguin"},
         {"\U0001F981", kLilac, "løve", "lion"},
         {"\U0001F98B", kPeriwinkle, "sommerfugl", "butterfly"},
         {"\U0001F41E", kLime, "mariehøne", "ladybird"},
         {"\U0001F419", kAqua, "blæksprutte", "octopus"},
         {"\U0001F433", kPeach, "hval", "whale"},
         {"\U0001F41D", kOrchid, "bi", "bee"},
         {"\U0001F40C", kPearl, "snegl", "snail"},
     }}},
    {"Frugt",
     {{
         {"\U0001F34E", kMint, "æble", "apple"},
         {"\U0001F34C", kSky, "banan", "banana"},
         {"\U0001F347", kLemon, "vindruer", "grapes"},
         {"\U0001F353", kAqua, "jordbær", "strawberry"},
         {"\U0001F34A", kPeriwinkle, "appelsin", "orange"},
         {"\U0001F349", kSand, "vandmelon", "watermelon"},
         {"\U0001F955", kLilac, "gulerod", "carrot"},
         {"\U0001F966", kPeach, "broccoli", "broccoli"},
         {"\U0001F34D", kRose, "ananas", "pineapple"},
         {"\U0001F350", kOrchid, "pære", "pear"},
         {"\U0001FAD0", kLime, "blåbær", "blueberries"},
         {"\U0001F344", kPearl, "svamp", "mushroom"},
     }}},
    {"Trafik",
     {{
         {"\U0001F699", kPeach, "bil", "car"},
         {"\U0001F68C", kRose, "bus", "bus"},
         {"\U0001F6B2", kLemon, "cykel", "bicycle"},
         {"\U0001F682", kSky, "damptog", "steam train"},
         {"\u2708\uFE0F", kLime, "fly", "aeroplane"},
         {"\U0001F681", kLilac, "helikopter", "helicopter"},
         {"\U0001F680", kMint, "raket", "rocket"},
         {"\u26F5", kPeriwinkle, "sejlbåd", "sailing boat"},
         {"\U0001F69C", kOrchid, "traktor", "tractor"},
         {"\U0001F692", kAqua, "brandbil", "fire engine"},
         {"\U0001F6A2", kSand, "skib", "ship"},
         {"\U0001F6F5", kPearl, "scooter", "scooter"},
     }}},
}};

void complain(const QString& message) {
    QTextStream(stderr) << "make_series: " << message << '\n';
}

QFont emojiFont() {
    QFont font(kEmojiFamily);
    font.setPixelSize(kGlyphPixels);
    return font;
}

// Without the colour font Qt would quietly draw boxes or outlines from another font.
bool emojiFontIsThere(const QFont& font) {
    if (QFontInfo(font).family() == kEmojiFamily) {
        return true;
    }
    complain(kEmojiFamily + " is missing (Debian package fonts-noto-color-emoji)");
    return false;
}

// The smallest rectangle holding every pixel that is not fully transparent.
QRect opaqueBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

// The emoji at the font's own size on a transparent image, cut to what it covers.
QImage renderGlyph(const QString& text, const QFont& font) {
    if (!QFontMetrics(font).inFontUcs4(text.toUcs4().first())) {
        complain("the emoji font lacks " + text);
        return {};
    }
    const int side = 2 * kGlyphPixels;
    QImage glyph(side, side, QImage::Format_ARGB32_Premultiplied);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setFont(font);
    painter.drawText(glyph.rect(), Qt::AlignCenter, text);
    painter.end();
    const QRect bounds = opaqueBounds(glyph);
    if (bounds.isEmpty()) {
        complain("nothing drawn for " + text);
        return {};
    }
    return glyph.copy(bounds);
}

// White card with a rounded square of the tint; drawn large and scaled down for smooth edges.
QImage background(QRgb tint, int size) {
    constexpr int kOversample = 8;
    const int big = size * kOversample;
    QImage image(big, big, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal inset = big * 0.03;
    const qreal radius = big * 0.16;
    QPainterPath square;
    square.addRoundedRect(QRectF(image.rect()).adjusted(inset, inset, -inset, -inset), radius,
                          radius);
    painter.fillPath(square, QColor(tint));
    painter.end();
    return image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The glyph is scaled straight from its full-size bitmap so both sizes stay crisp.
QImage drawPicture(const QImage& glyph, QRgb tint, int size) {
    const int room = qRound(size * 0.76);
    const QImage art = glyph.scaled(room, room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage image = background(tint, size);
    QPainter painter(&image);
    painter.drawImage(QPoint((size - art.width()) / 2, (size - art.height()) / 2), art);
    painter.end();
    // 24 bits a pixel: a plain bitmap without alpha.
    return image.convertToFormat(QImage::Format_RGB888);
}

bool saveBitmap(const QImage& image, const QDir& folder, int number, bool doubleSize) {
    const QString path = folder.filePath(CardPictureFileName(number, doubleSize));
    if (image.save(path, "BMP")) {
        return true;
    }
    complain("cannot write " + path);
    return false;
}

// The names file of `language`, with each picture's `name` or `englishName` as `nameIn` says.
bool saveNames(const Series& series, const QDir& folder, const QString& language,
               const char* Picture::*nameIn) {
    QFile file(folder.filePath(PictureNamesFileName(language)));
    QStringList names;
    for (const Picture& picture : series.pictures) {
        names.append(QString::fromUtf8(picture.*nameIn));
    }
    const QByteArray lines = PictureNamesFileText(names);
    if (file.open(QIODevice::WriteOnly) && file.write(lines) == lines.size()) {
        return true;
    }
    complain("cannot write " + file.fileName());
    return false;
}

bool writeSeries(const Series& series, const QDir& outDir, const QFont& font) {
    if (!outDir.mkpath(series.folder)) {
        complain("cannot make " + outDir.filePath(series.folder));
        return false;
    }
    const QDir folder(outDir.filePath(series.folder));
    for (int p = 0; p < kPicturesPerSeries; ++p) {
        const Picture& picture = series.pictures[p];
        const QImage glyph = renderGlyph(QString::fromUtf8(picture.emoji), font);
        if (glyph.isNull()) {
            return false;
        }
        for (const bool doubleSize : {false, true}) {
            const int scale = doubleSize ? kDoubleSize : 1;
            if (!saveBitmap(drawPicture(glyph, picture.tint, kLargeSize * scale), folder, p + 1,
                            doubleSize) ||
                !saveBitmap(drawPicture(glyph, picture.tint, kSmallSize * scale), folder,
                            p + 1 + kPicturesPerSeries, doubleSize)) {
                return false;
            }
        }
    }
    return saveNames(series, folder, QStringLiteral("da"), &Picture::name) &&
           saveNames(series, folder, QStringLiteral("en"), &Picture::englishName);
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        complain("usage: make_series OUTDIR");
        return 2;
    }
    const QFont font = emojiFont();
    if (!emojiFontIsThere(font)) {
        return 1;
    }
    const QDir outDir(QString::fromLocal8Bit(argv[1]));
    for (const Series& series : kSeries) {
        if (!writeSeries(series, outDir, font)) {
            return 1;
        }
    }
    return 0;
}
