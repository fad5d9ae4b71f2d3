#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

#include <optional>

namespace vantrel::forms::timing {

// The picture of the frame shown, scaled to fit and upright, painted here
// rather than by a video widget (which paints nothing offscreen and cannot be
// drawn over). Dragging on it draws the rectangle a suggestion measures, in
// pixels of the picture.
class VideoView : public QWidget {
    Q_OBJECT
public:
    explicit VideoView(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    QImage picture() const { return m_picture; }
    void setMessage(const QString& message);

    QRect region() const { return m_region; }
    void setRegion(const QRect& region);

    // Where a pixel of the picture lands on the widget, and back.
    QRectF pictureRect() const;
    QPoint pictureAt(QPointF widgetPoint) const;

    QSize sizeHint() const override { return {640, 360}; }
    QSize minimumSizeHint() const override { return {160, 90}; }

signals:
    void regionChanged(const QRect& region);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
    QString m_message;
    QRect m_region;
    std::optional<QPoint> m_dragFrom;
};

} // namespace vantrel::forms::timing
