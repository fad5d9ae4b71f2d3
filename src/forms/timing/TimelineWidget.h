#pragma once

#include "TimingMarks.h"

#include <QWidget>

#include <array>
#include <optional>

namespace vantrel::forms::timing {

// The exertions under the picture: a row of bars for each hand, the
// suggestions hatched in a row of their own under the hand they are for, the
// observed period unshaded and the current instant as a line. A click selects
// the bar under it or, off the bars, asks to go to that instant; the wheel
// zooms about the pointer.
class TimelineWidget : public QWidget {
    Q_OBJECT
public:
    explicit TimelineWidget(TimingMarks& marks, QWidget* parent = nullptr);

    void setLength(double ms);
    void setNow(double ms);
    // A mark being made (a key held, a start set), drawn up to now.
    void setPending(Hand hand, std::optional<double> fromMs);
    // The visible span; the whole length when none.
    void zoomTo(double fromMs, double spanMs);

    // The bar at a point, for tests and clicks.
    Selection markAt(QPoint point) const;
    QRect barRect(Selection mark) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void seekRequested(double ms);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QRect laneRect(Lane lane) const;
    double xOf(double ms) const;
    double msAt(double x) const;
    double span() const;
    void follow();

    TimingMarks& m_marks;
    double m_length = 0;
    double m_now = 0;
    double m_viewFrom = 0;
    double m_viewSpan = 0; // 0: the whole length
    std::array<std::optional<double>, 2> m_pending;
};

} // namespace vantrel::forms::timing
