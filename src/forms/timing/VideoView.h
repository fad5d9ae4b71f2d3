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

    // The picture may be smaller than the video's (scaled to the view): size
    // is the video's, in whose pixels the rectangle is (the picture's own when empty).
    void setPicture(const QImage& picture, QSize size = {});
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
    // The widget's new size, in device pixels.
    void resized(QSize devicePixels);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
    QSize m_size; // of the video's picture
    QString m_message;
    QRect m_region;
    std::optional<QPoint> m_dragFrom;
};

} // namespace vantrel::forms::timing
