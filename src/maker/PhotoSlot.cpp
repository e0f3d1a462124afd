/*
 * Shows one slot's square cut at 96 pixels inside a 3-pixel frame, and lets drags, the wheel and
 * keys move or resize that cut. The slot's state is its path, preview and cut: an empty path means
 * an empty slot, a path with a null preview means loading, and the cut can only change once a
 * preview is set. Every change to the cut goes through SetCut, which passes it through ClampCut
 * against the preview's size, so the source rectangle that paintEvent takes from CutArea stays
 * inside the photo. Choosing or removing a photo is not done here; the slot emits PhotoWanted or
 * RemovalWanted instead.
 */
#include "maker/PhotoSlot.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

namespace {

// The picture's side on screen, in pixels; MoveCut's callers also divide mouse movement by it, so
// a drag of 96 pixels moves the cut by one whole side.
constexpr int kPictureSide = 96;
constexpr int kFrame = 3;
// A key press moves the cut by this share of its side, or scales it by this factor.
constexpr double kKeyStep = 0.1;
// Below 1 the side shrinks and the view zooms in: 1.0 gives 0.9, then 0.81; ClampCut keeps it
// between kSmallestCutSide and 1.
constexpr double kZoomStep = 0.9;
constexpr int kMarkSide = 18;

} // namespace

PhotoSlot::PhotoSlot(int number, QWidget* parent)
    : QWidget(parent)
    , m_number(number) {
    // Strong focus lets both Tab and a click give the slot focus, which the keys need.
    setFocusPolicy(Qt::StrongFocus);
    // Without this, HoverEnter and HoverLeave never reach event(), and the hint would not follow
    // the mouse.
    setAttribute(Qt::WA_Hover);
    setFixedSize(sizeHint());
    setAccessibleDescription(
        tr("Mellemrum vælger et billede, Delete fjerner det, piletasterne flytter firkanten, "
           "plus og minus gør den mindre og større."));
    // Before any photo is set, the name reads "Billede N: tom".
    UpdateAccessibleName();
}

QSize PhotoSlot::sizeHint() const {
    return {kPictureSide + 2 * kFrame, kPictureSide + 2 * kFrame};
}

void PhotoSlot::SetLoading(const QString& path) {
    // A set path with a null preview is exactly what IsLoading tests.
    SetPhoto(path, QImage());
}

void PhotoSlot::SetPhoto(const QString& path, const QImage& preview) {
    m_path = path;
    m_preview = preview;
    // The cut always starts again as the centred full square; a 400x300 preview gives the source
    // rectangle (50, 0, 300, 300).
    m_cut = ClampCut(SquareCut{}, m_preview.size());
    setToolTip(path);
    UpdateAccessibleName();
    update();
}

void PhotoSlot::Clear() {
    m_path.clear();
    m_preview = QImage();
    m_cut = SquareCut{};
    setToolTip(QString());
    UpdateAccessibleName();
    update();
}

void PhotoSlot::SetCut(const SquareCut& cut) {
    // While loading, the preview size is empty, so ClampCut clamps only the side and leaves the
    // centre as given.
    m_cut = ClampCut(cut, m_preview.size());
    update();
}

void PhotoSlot::SetUnnamed(bool unnamed) {
    // When nothing changes, this returns early and skips the name update and the repaint.
    if (unnamed == m_unnamed)
        return;
    m_unnamed = unnamed;
    UpdateAccessibleName();
    update();
}

void PhotoSlot::UpdateAccessibleName() {
    const QString file = QFileInfo(m_path).fileName();
    // Empty is tested first because IsLoading needs a path; a loading slot can read "Billede 3:
    // henter foto.jpg, uden navn".
    QString content = IsEmpty() ? tr("tom") : IsLoading() ? tr("henter %1").arg(file) : file;
    if (IsMarkedUnnamed())
        content += tr(", uden navn");
    setAccessibleName(tr("Billede %1: %2").arg(m_number).arg(content));
}

QRect PhotoSlot::PictureArea() const {
    return QRect(kFrame, kFrame, kPictureSide, kPictureSide);
}

void PhotoSlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    // The picture covers all but the 3-pixel frame, so only the frame shows Highlight while
    // focused.
    painter.fillRect(rect(), hasFocus() ? colours.color(QPalette::Highlight)
                                        : colours.color(QPalette::Mid));
    const QRect area = PictureArea();
    if (IsEmpty()) {
        painter.fillRect(area, colours.color(QPalette::Base));
        painter.setPen(colours.color(QPalette::Text));
        painter.drawText(area, Qt::AlignCenter, tr("%1\nTom").arg(m_number));
        return;
    }
    if (IsLoading()) {
        painter.fillRect(area, QBrush(colours.color(QPalette::Mid), Qt::Dense5Pattern));
        painter.setPen(colours.color(QPalette::Text));
        painter.drawText(area, Qt::AlignCenter, tr("%1\nHenter…").arg(m_number));
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(area), m_preview, CutArea(m_preview.size(), m_cut));
    if (IsMarkedUnnamed())
        PaintUnnamedMark(painter, area);
    // Not while the photo is dragged: then the whole square is wanted.
    if ((hasFocus() || underMouse()) && !m_dragging)
        PaintCropHint(painter, area);
}

void PhotoSlot::PaintCropHint(QPainter& painter, const QRect& area) const {
    // On the photo being worked on, how its square moves and changes size.
    QFont small = font();
    // A font set in pixels reports a point size of -1, so its pixel size is shrunk instead.
    if (small.pointSizeF() > 0)
        small.setPointSizeF(small.pointSizeF() * 0.8);
    else
        small.setPixelSize(small.pixelSize() * 4 / 5);
    painter.setFont(small);
    const int lineHeight = QFontMetrics(small).height();
    // QRect::bottom is the last row inside the rectangle, so bottom() + 1 is the row just below
    // the picture; the band is two lines plus 2 pixels high.
    const QRect band(area.left(), area.bottom() + 1 - 2 * lineHeight - 2, area.width(),
                     2 * lineHeight + 2);
    painter.fillRect(band, QColor(0, 0, 0, 160));
    painter.setPen(Qt::white);
    painter.drawText(band, Qt::AlignCenter, tr("Træk: flyt\nHjul, + −: størrelse"));
}

bool PhotoSlot::event(QEvent* event) {
    // The hint on the photo comes and goes with the mouse.
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
        update();
    return QWidget::event(event);
}

void PhotoSlot::PaintUnnamedMark(QPainter& painter, const QRect& area) const {
    // A question mark in the corner: this picture has no name yet.
    const QRect mark(area.right() - kMarkSide - 2, area.top() + 2, kMarkSide, kMarkSide);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(QColor(0xc0, 0x50, 0x00));
    painter.drawEllipse(mark);
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.drawText(mark, Qt::AlignCenter, QStringLiteral("?"));
}

void PhotoSlot::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    m_dragFrom = event->position().toPoint();
    // Only the left button starts a drag; any press still records where it was.
    m_dragging = event->button() == Qt::LeftButton;
    update();
}

void PhotoSlot::mouseReleaseEvent(QMouseEvent*) {
    m_dragging = false;
    update();
}

void PhotoSlot::mouseMoveEvent(QMouseEvent* event) {
    // No preview means an empty or loading slot, so there is no cut to move.
    if (!(event->buttons() & Qt::LeftButton) || m_preview.isNull())
        return;
    const QPoint moved = event->position().toPoint() - m_dragFrom;
    // The start point moves with each event, so each event moves the cut only by the step since
    // the one before.
    m_dragFrom = event->position().toPoint();
    // The photo follows the mouse, so the cut goes the other way.
    MoveCut(-double(moved.x()) / kPictureSide, -double(moved.y()) / kPictureSide);
}

void PhotoSlot::mouseDoubleClickEvent(QMouseEvent*) {
    emit PhotoWanted();
}

void PhotoSlot::wheelEvent(QWheelEvent* event) {
    const int turned = event->angleDelta().y();
    // Horizontal scrolling gives y 0 and is ignored, but the event is still accepted so it does
    // not reach a parent.
    if (turned != 0)
        ScaleCut(turned > 0 ? kZoomStep : 1 / kZoomStep);
    event->accept();
}

void PhotoSlot::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        MoveCut(-kKeyStep, 0);
        break;
    case Qt::Key_Right:
        MoveCut(kKeyStep, 0);
        break;
    case Qt::Key_Up:
        MoveCut(0, -kKeyStep);
        break;
    case Qt::Key_Down:
        MoveCut(0, kKeyStep);
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        ScaleCut(kZoomStep);
        break;
    case Qt::Key_Minus:
        ScaleCut(1 / kZoomStep);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit PhotoWanted();
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        emit RemovalWanted();
        break;
    default:
        // Keys not handled here go to the base class, which lets parent widgets see them.
        QWidget::keyPressEvent(event);
    }
}

void PhotoSlot::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    emit Focused();
}

void PhotoSlot::MoveCut(double right, double down) {
    if (m_preview.isNull())
        return;
    // With a cut 300 pixels wide in a 400-pixel-wide preview, right = 0.1 adds 0.1 × 300 / 400 =
    // 0.075 to centreX.
    const QRectF area = CutArea(m_preview.size(), m_cut);
    SquareCut moved = m_cut;
    moved.centreX += right * area.width() / m_preview.width();
    moved.centreY += down * area.height() / m_preview.height();
    SetCut(moved);
}

void PhotoSlot::ScaleCut(double factor) {
    if (m_preview.isNull())
        return;
    SquareCut scaled = m_cut;
    // No limit is applied here; SetCut clamps the side to the range 0.1 to 1.
    scaled.side *= factor;
    SetCut(scaled);
}
