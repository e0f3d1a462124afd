#include "platform/Glyphs.h"

#include <QBitmap>
#include <QFont>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace {

// The 16 colours of the classic VGA palette; the small glyphs use no others.
constexpr QRgb Black = 0xff000000;
constexpr QRgb Maroon = 0xff800000;
constexpr QRgb Green = 0xff008000;
constexpr QRgb Olive = 0xff808000;
constexpr QRgb Navy = 0xff000080;
constexpr QRgb Purple = 0xff800080;
constexpr QRgb Teal = 0xff008080;
constexpr QRgb Silver = 0xffc0c0c0;
constexpr QRgb Grey = 0xff808080;
constexpr QRgb Red = 0xffff0000;
constexpr QRgb Lime = 0xff00ff00;
constexpr QRgb Yellow = 0xffffff00;
constexpr QRgb Blue = 0xff0000ff;
constexpr QRgb Fuchsia = 0xffff00ff;
constexpr QRgb Aqua = 0xff00ffff;
constexpr QRgb White = 0xffffffff;

// No glyph uses fuchsia in its picture, so every glyph is drawn on it.
constexpr QRgb Background = Fuchsia;

// Directions an arrow can point in, one pixel long.
constexpr QPoint Left(-1, 0);
constexpr QPoint Right(1, 0);
constexpr QPoint Down(0, 1);

// Every pixel of the lower-left pixel's colour becomes transparent, as on the old platform.
QPixmap MaskedByLowerLeft(const QImage& image) {
    const QColor lowerLeft = image.pixelColor(0, image.height() - 1);
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(pixmap.createMaskFromColor(lowerLeft, Qt::MaskInColor));
    return pixmap;
}

// Fills the rectangle with corners a and b, both included, whichever way round they are given.
void Span(QPainter& p, QPoint a, QPoint b, QRgb colour) {
    const QPoint topLeft(std::min(a.x(), b.x()), std::min(a.y(), b.y()));
    const QPoint bottomRight(std::max(a.x(), b.x()), std::max(a.y(), b.y()));
    p.fillRect(QRect(topLeft, bottomRight), QColor(colour));
}

// Sets the pixels marked '#' in a small pattern whose top-left corner is at (x, y): details a
// few pixels large, like a clef or a digit, are clearer placed by hand than drawn by shapes.
void Plot(QPainter& p, int x, int y, std::initializer_list<std::string_view> rows, QRgb colour) {
    for (const std::string_view row : rows) {
        for (int column = 0; column < int(row.size()); ++column) {
            if (row[column] == '#') {
                p.fillRect(x + column, y, 1, 1, QColor(colour));
            }
        }
        ++y;
    }
}

// A raised (light, dark) or sunken (dark, light) one-pixel edge around the rectangle.
void Bevel(QPainter& p, QRect r, QRgb topLeft, QRgb bottomRight) {
    Span(p, r.topLeft(), r.topRight(), topLeft);
    Span(p, r.topLeft(), r.bottomLeft(), topLeft);
    Span(p, r.bottomLeft(), r.bottomRight(), bottomRight);
    Span(p, r.topRight(), r.bottomRight(), bottomRight);
}

// Fills the pixels whose centres lie inside the oval that fits the box; computed row by row so
// that small ovals come out symmetric, which Qt's own fill does not promise without smoothing.
void FillOval(QPainter& p, QRectF box, QRgb colour) {
    const QPointF centre = box.center();
    const double rx = box.width() / 2;
    const double ry = box.height() / 2;
    for (int y = int(std::floor(box.top())); y < int(std::ceil(box.bottom())); ++y) {
        const double dy = (y + 0.5 - centre.y()) / ry;
        if (dy * dy > 1) {
            continue;
        }
        const double half = rx * std::sqrt(1 - dy * dy);
        const int left = int(std::ceil(centre.x() - half - 0.5));
        const int right = int(std::floor(centre.x() + half - 0.5));
        if (left <= right) {
            Span(p, QPoint(left, y), QPoint(right, y), colour);
        }
    }
}

// A stroke from one point to another lower down, `width` pixels wide on every row: steep lines
// stay solid and even, where a thick line from Qt would step unevenly at this size.
void RowStroke(QPainter& p, QPoint from, QPoint to, int width, QRgb colour) {
    const int rows = to.y() - from.y();
    for (int i = 0; i <= rows; ++i) {
        const int x = from.x() + int(std::lround(double(to.x() - from.x()) * i / rows));
        Span(p, QPoint(x, from.y() + i), QPoint(x + width - 1, from.y() + i), colour);
    }
}

// A solid arrow with its point at `tip`, pointing one of the four ways: a head of `head` rows
// with 45-degree sides, then a shaft `shaftLength` long and 2 * shaftHalf + 1 wide.
void DrawArrow(QPainter& p, QPoint tip, QPoint towards, int head, int shaftHalf, int shaftLength,
               QRgb colour) {
    const QPoint across(std::abs(towards.y()), std::abs(towards.x()));
    for (int i = 0; i < head; ++i) {
        const QPoint middle = tip - towards * i;
        Span(p, middle - across * i, middle + across * i, colour);
    }
    const QPoint shaftStart = tip - towards * head;
    const QPoint shaftEnd = tip - towards * (head + shaftLength - 1);
    Span(p, shaftStart - across * shaftHalf, shaftEnd + across * shaftHalf, colour);
}

// The board shared by the board glyphs: 5 x 4 cells with black lines, its top-left corner at
// `origin`, each cell `cellWidth` x 2 pixels and filled with the colour given for it.
void DrawBoardGrid(QPainter& p, QPoint origin, int cellWidth,
                   const std::function<QRgb(int column, int row)>& cellColour) {
    constexpr int columns = 5;
    constexpr int rows = 4;
    constexpr int cellHeight = 2;
    const QSize size(columns * (cellWidth + 1) + 1, rows * (cellHeight + 1) + 1);
    p.fillRect(QRect(origin, size), QColor(Black));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QPoint corner =
                origin + QPoint(1 + column * (cellWidth + 1), 1 + row * (cellHeight + 1));
            p.fillRect(QRect(corner, QSize(cellWidth, cellHeight)),
                       QColor(cellColour(column, row)));
        }
    }
}

// A crotchet: a slanted head two rows high whose top-left is at (x, y), its stem going up.
void DrawNote(QPainter& p, int x, int y, QRgb ink) {
    Plot(p, x, y, {".##", "##."}, ink);
    Span(p, QPoint(x + 2, y - 6), QPoint(x + 2, y - 1), ink);
}

// The staff shared by both music glyphs: a treble clef, five lines and a short tune. The lines
// start right of the clef, as five lines through it would hide its curls at this size.
void DrawStaff(QPainter& p, QRgb ink) {
    Plot(p, 0, 0,
         {
             "....##.",
             "...#..#",
             "...#..#",
             "...#.#.",
             "...##..",
             "..##...",
             ".#.#...",
             "#..#...",
             "#.####.",
             "#.#.#.#",
             "#..#..#",
             ".#.#.#.",
             "..###..",
             "...#...",
             ".#.#...",
             ".##....",
         },
         ink);
    for (int y = 1; y <= 13; y += 3) {
        Span(p, QPoint(8, y), QPoint(31, y), ink);
    }
    DrawNote(p, 10, 8, ink);
    DrawNote(p, 15, 5, ink);
    DrawNote(p, 20, 11, ink);
    DrawNote(p, 25, 8, ink);
}

// EmptyBoard, 32x16.
void DrawEmptyBoard(QPainter& p) {
    DrawBoardGrid(p, QPoint(0, 1), 5, [](int, int) { return White; });
}

// ColouredBoard, 32x16. Twenty cells share the 14 colours left beside black lines and the
// background, so a few repeat, though never in neighbouring cells.
void DrawColouredBoard(QPainter& p) {
    static constexpr QRgb cells[] = {Red,   Lime, Blue,  Yellow, Purple, Aqua, Maroon,
                                     Green, Navy, Olive, Teal,   Silver, Grey, White};
    DrawBoardGrid(p, QPoint(0, 1), 5,
                  [](int column, int row) { return cells[(row * 5 + column) % std::size(cells)]; });
}

// MusicCrossedOut, 32x16.
void DrawMusicCrossedOut(QPainter& p) {
    DrawStaff(p, Navy);
    RowStroke(p, QPoint(3, 0), QPoint(26, 15), 3, Red);
    RowStroke(p, QPoint(26, 0), QPoint(3, 15), 3, Red);
}

// Music, 32x16.
void DrawMusic(QPainter& p) {
    DrawStaff(p, Black);
}

// A knob of five by five pixels, its setting shown by a red mark at `mark` inside it.
void DrawKnob(QPainter& p, int x, int y, QPoint mark) {
    Plot(p, x, y, {".###.", "#...#", "#...#", "#...#", ".###."}, Black);
    p.fillRect(x + 1, y + 1, 3, 3, QColor(Grey));
    p.fillRect(x + mark.x(), y + mark.y(), 1, 1, QColor(Red));
}

// ControlPanel, 32x16: a raised device front with a small window at the left and a wide panel
// holding a scale over three knobs, each turned to a different setting.
void DrawControlPanel(QPainter& p) {
    const QRect front(0, 1, 32, 14);
    p.fillRect(front, QColor(Silver));
    Bevel(p, front, White, Black);
    const QRect window(2, 3, 7, 6);
    p.fillRect(window, QColor(Navy));
    Bevel(p, window, Grey, White);
    Span(p, QPoint(4, 5), QPoint(5, 5), Aqua);
    const QRect panel(10, 3, 20, 10);
    p.fillRect(panel, QColor(White));
    Bevel(p, panel, Grey, White);
    for (int x = 12; x <= 28; x += 2) {
        Span(p, QPoint(x, x % 4 == 0 ? 4 : 5), QPoint(x, 5), Black);
    }
    DrawKnob(p, 12, 7, QPoint(1, 1));
    DrawKnob(p, 18, 7, QPoint(2, 1));
    DrawKnob(p, 24, 7, QPoint(3, 1));
}

// BoardWithArrow, 32x16: a narrower board, so the arrow has room to come in from the right.
void DrawBoardWithArrow(QPainter& p) {
    DrawBoardGrid(p, QPoint(0, 1), 4, [](int, int) { return White; });
    DrawArrow(p, QPoint(13, 7), Left, 7, 2, 12, Red);
}

// One step of the podium: a teal block from `top` down to the ground, its place in red on it.
void DrawStep(QPainter& p, int left, int top, std::initializer_list<std::string_view> digit) {
    const QRect block(QPoint(left, top), QPoint(left + 10, 15));
    p.fillRect(block, QColor(Black));
    p.fillRect(block.adjusted(1, 1, -1, 0), QColor(Teal));
    Plot(p, left + 4, top + 2, digit, Red);
}

// Podium, 32x16: second place at the left, the winner in the middle, third at the right.
void DrawPodium(QPainter& p) {
    DrawStep(p, 1, 6, {"##.", "..#", ".#.", "#..", "###"});
    DrawStep(p, 21, 9, {"##.", "..#", ".#.", "..#", "##."});
    DrawStep(p, 11, 2, {".#.", "##.", ".#.", ".#.", "###"});
}

// Smiley, 32x16.
void DrawSmiley(QPainter& p) {
    FillOval(p, QRectF(8, 0, 16, 16), Black);
    FillOval(p, QRectF(9, 1, 14, 14), Yellow);
    p.fillRect(12, 4, 2, 3, QColor(Red));
    p.fillRect(18, 4, 2, 3, QColor(Red));
    Plot(p, 11, 9, {"#........#", ".#......#.", "..######.."}, Black);
}

// OpenDoor, 32x16: a dark doorway in a grey frame, its leaf swung out towards the viewer on the
// left, and an arrow at the right pointing the way out.
void DrawOpenDoor(QPainter& p) {
    const QRect frame(QPoint(7, 2), QPoint(17, 14));
    p.fillRect(frame, QColor(Grey));
    p.fillRect(frame.adjusted(2, 2, -2, 0), QColor(Black));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(Maroon));
    p.drawPolygon(QPolygon({QPoint(7, 4), QPoint(1, 0), QPoint(1, 16), QPoint(7, 15)}));
    p.fillRect(3, 8, 1, 2, QColor(Yellow));
    DrawArrow(p, QPoint(19, 8), Left, 6, 1, 7, Red);
}

// SliderToCentre, 39x16 (odd, so the centre line has a middle column): a slider with its thumb
// in the middle under a centre line, and an arrow from each end pointing at that line.
void DrawSliderToCentre(QPainter& p) {
    const QRect groove(QPoint(2, 11), QPoint(36, 13));
    p.fillRect(groove, QColor(White));
    Bevel(p, groove, Grey, White);
    const QRect thumb(QPoint(16, 8), QPoint(22, 15));
    p.fillRect(thumb, QColor(Silver));
    Bevel(p, thumb, White, Black);
    Span(p, QPoint(19, 0), QPoint(19, 6), Black);
    DrawArrow(p, QPoint(16, 3), Right, 4, 1, 10, Red);
    DrawArrow(p, QPoint(22, 3), Left, 4, 1, 10, Red);
}

// WatchStruck, 24x16: a wristwatch, strap up and down, struck through from corner to corner.
void DrawWatchStruck(QPainter& p) {
    p.fillRect(QRect(QPoint(9, 0), QPoint(14, 15)), QColor(Black));
    p.fillRect(QRect(QPoint(10, 0), QPoint(13, 15)), QColor(Grey));
    FillOval(p, QRectF(6, 2, 12, 12), Black);
    FillOval(p, QRectF(7, 3, 10, 10), White);
    Span(p, QPoint(11, 4), QPoint(11, 7), Black);
    Span(p, QPoint(11, 8), QPoint(14, 8), Black);
    RowStroke(p, QPoint(3, 0), QPoint(19, 15), 3, Red);
}

// BarBackToStart, 40x16: a progress bar half full, and over it an arrow back to its start.
void DrawBarBackToStart(QPainter& p) {
    const QRect bar(QPoint(1, 9), QPoint(38, 15));
    p.fillRect(bar, QColor(Silver));
    Bevel(p, bar, Grey, White);
    for (int x = 3; x <= 24; x += 4) {
        p.fillRect(x, 11, 3, 3, QColor(Navy));
    }
    DrawArrow(p, QPoint(2, 4), Left, 4, 1, 24, Red);
}

// ArrowIntoOval, 23x28: a black oval low down and a red arrow pointing down into it.
void DrawArrowIntoOval(QPainter& p) {
    FillOval(p, QRectF(1, 16, 21, 11), Black);
    DrawArrow(p, QPoint(11, 22), Down, 7, 3, 15, Red);
}

// What a glyph needs: its size and the function that draws it.
struct GlyphArt {
    QSize size;
    void (*draw)(QPainter&);
};

GlyphArt ArtFor(Glyph glyph) {
    const QSize toolBar(32, 16);
    switch (glyph) {
    case Glyph::EmptyBoard:
        return {toolBar, DrawEmptyBoard};
    case Glyph::ColouredBoard:
        return {toolBar, DrawColouredBoard};
    case Glyph::MusicCrossedOut:
        return {toolBar, DrawMusicCrossedOut};
    case Glyph::Music:
        return {toolBar, DrawMusic};
    case Glyph::ControlPanel:
        return {toolBar, DrawControlPanel};
    case Glyph::BoardWithArrow:
        return {toolBar, DrawBoardWithArrow};
    case Glyph::Podium:
        return {toolBar, DrawPodium};
    case Glyph::Smiley:
        return {toolBar, DrawSmiley};
    case Glyph::OpenDoor:
        return {toolBar, DrawOpenDoor};
    case Glyph::SliderToCentre:
        return {QSize(39, 16), DrawSliderToCentre};
    case Glyph::WatchStruck:
        return {QSize(24, 16), DrawWatchStruck};
    case Glyph::BarBackToStart:
        return {QSize(40, 16), DrawBarBackToStart};
    case Glyph::ArrowIntoOval:
        return {QSize(23, 28), DrawArrowIntoOval};
    }
    return {toolBar, DrawEmptyBoard}; // not reached: every glyph is named above
}

// A card of the game: a yellow smiling face on a teal square, in a 16 x 16 box at the origin.
// Callers scale and turn the painter to place it; without smoothing, one unit is one pixel.
void DrawSmileyCard(QPainter& p) {
    // Without smoothing, Qt places round shapes half a pixel off, which makes a small face
    // lopsided; shift them back. A cosmetic one-pixel pen draws the cleanest small smile.
    const bool smooth = p.testRenderHint(QPainter::Antialiasing);
    const double nudge = smooth ? 0 : -0.5 / p.transform().m11();
    const QPointF shift(nudge, nudge);
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(0, 0, 16, 16), QColor(Black));
    p.fillRect(QRectF(1, 1, 14, 14), QColor(Teal));
    p.setBrush(QColor(Black));
    p.drawEllipse(QRectF(2, 2, 12, 12).translated(shift));
    p.setBrush(QColor(Yellow));
    p.drawEllipse(QRectF(3, 3, 10, 10).translated(shift));
    p.fillRect(QRectF(6, 5, 1, 2), QColor(Black));
    p.fillRect(QRectF(9, 5, 1, 2), QColor(Black));
    p.setPen(QPen(QColor(Black), smooth ? 1 : 0));
    p.setBrush(Qt::NoBrush);
    // The smile is the lower 140 degrees of the oval in (5, 5, 6, 5), from 200 to 340 degrees,
    // given as one cubic curve (true to the arc within a hundredth of a pixel here): Qt would
    // work an arc out with sines and cosines, and the program icon is drawn at start-up, where
    // the maths library's code would otherwise be read in for this one curve.
    QPainterPath smile(QPointF(5.181, 8.355));
    smile.cubicTo(QPointF(6.139, 10.548), QPointF(9.861, 10.548), QPointF(10.819, 8.355));
    p.drawPath(smile.translated(shift));
}

// The icon at any size, drawn on a 32 x 32 plan. The 32 x 32 one keeps to the 16 colours, pixel
// for pixel; every other size is smoothed, as half-pixel lines would break up at 16 x 16.
QPixmap IconPixmap(int size) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Olive);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, size != 32);
    p.scale(size / 32.0, size / 32.0);
    p.fillRect(QRectF(2, 2, 28, 28), QColor(Grey));
    p.translate(4, 4);
    DrawSmileyCard(p);
    p.translate(8, 8);
    DrawSmileyCard(p);
    p.end();
    return QPixmap::fromImage(image);
}

// The logo's lettering: pale green with a dark shadow, so it reads well on the grey field.
void DrawLogoText(QPainter& p, const QRect& box, int pixelSize, const QString& text) {
    QFont font("Liberation Serif");
    font.setPixelSize(pixelSize);
    font.setItalic(true);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0x20, 0x40, 0x20));
    p.drawText(box.translated(1, 1), Qt::AlignCenter, text);
    p.setPen(QColor(0xc0, 0xff, 0xc0));
    p.drawText(box, Qt::AlignCenter, text);
}

// One card of the logo, its centre at `centre`, 40 pixels wide and turned by `degrees`.
void DrawLogoCard(QPainter& p, QPointF centre, double degrees) {
    p.save();
    p.translate(centre);
    p.rotate(degrees);
    p.scale(2.5, 2.5);
    p.translate(-8, -8);
    DrawSmileyCard(p);
    p.restore();
}

// An icon whose pictures are drawn by a function, each at the device size it is first asked
// for, and then kept in Qt's pixmap cache under the icon's name and that size.
class DrawnIconEngine : public QIconEngine {
public:
    // Draws the picture for a size in device pixels.
    using Draw = std::function<QPixmap(QSize deviceSize)>;

    // `sizes` are the sizes offered, the largest last; the pictures keep its shape.
    DrawnIconEngine(QString name, QList<QSize> sizes, Draw draw)
        : m_name(std::move(name))
        , m_sizes(std::move(sizes))
        , m_draw(std::move(draw)) {}

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const QSize largest = m_sizes.last();
        if (largest.width() <= size.width() && largest.height() <= size.height())
            return largest;
        return largest.scaled(size, Qt::KeepAspectRatio);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QString key =
            QStringLiteral("%1@%2x%3").arg(m_name).arg(size.width()).arg(size.height());
        QPixmap picture;
        if (!QPixmapCache::find(key, &picture)) {
            picture = m_draw(size);
            QPixmapCache::insert(key, picture);
        }
        if (mode == QIcon::Normal)
            return picture;
        // The disabled and selected looks are the style's, as for an icon made of pixmaps.
        return QIcon(picture).pixmap(picture.size(), 1.0, mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device()->devicePixelRatio();
        QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect.topLeft(), picture);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return m_sizes; }
    QIconEngine* clone() const override { return new DrawnIconEngine(*this); }

private:
    QString m_name;
    QList<QSize> m_sizes;
    Draw m_draw;
};

// How many device pixels a pixel of a picture designed at `design` takes in `deviceSize`.
qreal ScaleFor(QSize design, QSize deviceSize) {
    return std::min(qreal(deviceSize.width()) / design.width(),
                    qreal(deviceSize.height()) / design.height());
}

// An image just large enough for a picture of `design` pixels at `devicePixelRatio`.
QImage ScaledCanvas(QSize design, qreal devicePixelRatio) {
    return QImage(std::ceil(design.width() * devicePixelRatio),
                  std::ceil(design.height() * devicePixelRatio), QImage::Format_RGB32);
}

} // namespace

QSize GlyphSize(Glyph glyph) {
    return ArtFor(glyph).size;
}

QPixmap DrawGlyph(Glyph glyph, qreal devicePixelRatio) {
    const GlyphArt art = ArtFor(glyph);
    // At a whole ratio the design is drawn as it is and each of its pixels made a square of
    // device pixels; at any other ratio it is drawn anew at that ratio.
    const bool whole = devicePixelRatio == std::floor(devicePixelRatio);
    const qreal drawnRatio = whole ? 1 : devicePixelRatio;
    QImage image = ScaledCanvas(art.size, drawnRatio);
    image.fill(Background);
    QPainter p(&image); // unsmoothed, so every pixel keeps a palette colour
    p.scale(drawnRatio, drawnRatio);
    art.draw(p);
    p.end();
    if (whole)
        image = image.scaled(image.size() * devicePixelRatio); // unsmoothed by default
    QPixmap pixmap = MaskedByLowerLeft(image);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon GlyphIcon(Glyph glyph) {
    const QSize design = GlyphSize(glyph);
    return QIcon(new DrawnIconEngine(QStringLiteral("kavoli-glyph-%1").arg(int(glyph)), {design},
                                     [glyph, design](QSize deviceSize) {
                                         return DrawGlyph(glyph, ScaleFor(design, deviceSize));
                                     }));
}

QPixmap DrawLogo(qreal devicePixelRatio) {
    QImage image = ScaledCanvas(QSize(100, 100), devicePixelRatio);
    image.fill(Red);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(devicePixelRatio, devicePixelRatio);
    p.fillRect(QRect(2, 2, 96, 96), QColor(Grey));
    DrawLogoText(p, QRect(2, 2, 96, 30), 28, "Kavoli");
    DrawLogoText(p, QRect(2, 28, 96, 16), 14, "1.0");
    DrawLogoCard(p, QPointF(38, 70), -10);
    DrawLogoCard(p, QPointF(62, 72), 8);
    p.end();
    image.setDevicePixelRatio(devicePixelRatio);
    return QPixmap::fromImage(image);
}

QIcon LogoIcon() {
    const QSize design(100, 100);
    return QIcon(
        new DrawnIconEngine(QStringLiteral("kavoli-logo"), {design}, [design](QSize deviceSize) {
            return DrawLogo(ScaleFor(design, deviceSize));
        }));
}

QIcon ProgramIcon() {
    QList<QSize> sizes;
    for (const int side : {16, 32, 48, 64, 128})
        sizes.append(QSize(side, side));
    return QIcon(new DrawnIconEngine(QStringLiteral("kavoli-icon"), sizes, [](QSize deviceSize) {
        return IconPixmap(std::min(deviceSize.width(), deviceSize.height()));
    }));
}
