#pragma once

#include "maker/PhotoPicture.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

class QPainter;

// One of the twelve places of a new series: shows its photo as the card will show it, the square
// cut only. The cut is moved by dragging the photo or by the arrow keys; the mouse wheel and
// + and - zoom in and out. Space or Enter asks for a photo, Delete removes it.
class PhotoSlot : public QWidget {
    Q_OBJECT
public:
    // `number` is the picture's number, 1..12.
    PhotoSlot(int number, QWidget* parent);

    // The photo at `path` is being read: the slot shows a busy mark until SetPhoto or Clear.
    void SetLoading(const QString& path);
    // `preview` is the photo upright at any size; the cut starts at the centre square.
    void SetPhoto(const QString& path, const QImage& preview);
    void Clear();

    bool IsEmpty() const { return m_path.isEmpty(); }
    bool IsLoading() const { return !IsEmpty() && m_preview.isNull(); }
    QString PhotoPath() const { return m_path; }
    SquareCut Cut() const { return m_cut; }
    void SetCut(const SquareCut& cut);
    // A photo without a name yet carries a mark, and a screen reader hears so.
    void SetUnnamed(bool unnamed);
    bool IsMarkedUnnamed() const { return m_unnamed && !IsEmpty(); }

    QSize sizeHint() const override;

signals:
    void PhotoWanted();
    void RemovalWanted();
    void Focused();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QRect PictureArea() const;
    // Moves the cut by a share of its own side.
    void MoveCut(double right, double down);
    void ScaleCut(double factor);
    void UpdateAccessibleName();
    void PaintUnnamedMark(QPainter& painter, const QRect& area) const;
    void PaintCropHint(QPainter& painter, const QRect& area) const;

    const int m_number;
    QString m_path;
    QImage m_preview;
    SquareCut m_cut;
    QPoint m_dragFrom;
    bool m_unnamed = false;
    bool m_dragging = false;
};
