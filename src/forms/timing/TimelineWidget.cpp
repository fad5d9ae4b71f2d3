/*
 * Draws the marks of a shared TimingMarks along a time axis and turns clicks and wheel turns into
 * selections, seek requests and zooming. The marks and the selection live in TimingMarks, whose
 * signals trigger repaints; the widget itself holds the length, the current instant, the pending
 * marks and the visible span. Painting and hit tests share laneRect for rows and xOf for time,
 * with msAt as its inverse for the mouse, so what is clicked matches what is drawn. The length has
 * to be set before a zoom can take effect.
 */
#include "TimelineWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vantrel::forms::timing {

namespace {

constexpr int kLaneHeight = 22;
constexpr int kSuggestedHeight = 14;
constexpr int kGap = 4;
constexpr int kLabelWidth = 70;

const QColor kLeftColour(40, 110, 200);
const QColor kRightColour(30, 150, 80);
const QColor kSuggestedColour(230, 130, 20);

QString laneName(Lane lane) {
    switch (lane) {
    case Lane::Left:
        return TimelineWidget::tr("Left");
    case Lane::Right:
        return TimelineWidget::tr("Right");
    case Lane::Suggested:
        return TimelineWidget::tr("Suggested");
    }
    return {};
}

} // namespace

TimelineWidget::TimelineWidget(TimingMarks& marks, QWidget* parent)
    : QWidget(parent), m_marks(marks) {
    setFocusPolicy(Qt::NoFocus);
    // Qt no longer clears the background with this attribute, so paintEvent must fill the whole
    // widget itself before drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&marks, &TimingMarks::changed, this, qOverload<>(&QWidget::update));
    connect(&marks, &TimingMarks::selectionChanged, this, qOverload<>(&QWidget::update));
}

// Three rows and four gaps take 44 + 14 + 16 = 74 pixels, and 12 more are left below them, 86 in
// all. A row added to laneRect needs its height added here too.
QSize TimelineWidget::sizeHint() const {
    return {600, 2 * kLaneHeight + kSuggestedHeight + 4 * kGap + 12};
}

QSize TimelineWidget::minimumSizeHint() const {
    return {200, sizeHint().height()};
}

void TimelineWidget::setLength(double ms) {
    m_length = std::max(0.0, ms);
    follow();
    update();
}

void TimelineWidget::setNow(double ms) {
    m_now = ms;
    follow();
    update();
}

// Slot 0 is the left hand and slot 1 the right, the same order paintEvent reads; an empty value
// removes the pending bar.
void TimelineWidget::setPending(Hand hand, std::optional<double> fromMs) {
    m_pending[hand == Hand::Left ? 0 : 1] = fromMs;
    update();
}

// A span covering the whole length is stored as 0, so the view keeps showing everything if the
// length changes later. Shorter spans are at least 100 ms, and the start is moved back to keep the
// view inside the video: with a length of 10000, a span of 2000 from 9500 starts at 8000.
void TimelineWidget::zoomTo(double fromMs, double spanMs) {
    m_viewSpan = spanMs >= m_length ? 0 : std::max(spanMs, 100.0);
    m_viewFrom = m_viewSpan > 0 ? std::clamp(fromMs, 0.0, m_length - m_viewSpan) : 0;
    update();
}

// At least 1 ms even before a length is set, because xOf divides by it.
double TimelineWidget::span() const {
    const double whole = std::max(m_length, 1.0);
    return m_viewSpan > 0 ? m_viewSpan : whole;
}

// The view stays still while the current instant is inside it. Once it leaves, the view jumps so
// that the instant lies a quarter of the way in: with 0 to 2000 visible and a longer video, 2100
// moves the start to 1600.
void TimelineWidget::follow() {
    if (m_viewSpan <= 0)
        return;
    if (m_now < m_viewFrom || m_now > m_viewFrom + m_viewSpan)
        m_viewFrom = std::clamp(m_now - m_viewSpan / 4, 0.0, std::max(0.0, m_length - m_viewSpan));
}

// In a widget 674 pixels wide the axis has 600, so with 60000 ms visible the instant 30000 falls
// at 70 + 300 = 370. Times outside the view give positions beyond the axis; callers clip or clamp
// where it matters.
double TimelineWidget::xOf(double ms) const {
    const double width = std::max(1, this->width() - kLabelWidth - kGap);
    return kLabelWidth + (ms - (m_viewSpan > 0 ? m_viewFrom : 0)) * width / span();
}

double TimelineWidget::msAt(double x) const {
    const double width = std::max(1, this->width() - kLabelWidth - kGap);
    return (m_viewSpan > 0 ? m_viewFrom : 0) + (x - kLabelWidth) * span() / width;
}

// The suggestions come second when they are for the left hand, otherwise last. In the first case
// the rows start at 4, 30 and 48 pixels from the top.
QRect TimelineWidget::laneRect(Lane lane) const {
    const int right = width() - kGap;
    std::vector<Lane> rows{Lane::Left, Lane::Right};
    rows.insert(m_marks.state().suggestedFor == Hand::Left ? rows.begin() + 1 : rows.end(),
                Lane::Suggested);
    int y = kGap;
    for (Lane row : rows) {
        const int height = row == Lane::Suggested ? kSuggestedHeight : kLaneHeight;
        if (row == lane)
            return {kLabelWidth, y, right - kLabelWidth, height};
        y += height + kGap;
    }
    return {};
}

// An index that no longer exists gives an empty rectangle. The start is rounded down and the end
// up, with a width of at least one pixel, so very short exertions can still be seen and clicked.
QRect TimelineWidget::barRect(Selection mark) const {
    const auto& lane = m_marks.state().lane(mark.lane);
    if (mark.index < 0 || mark.index >= static_cast<int>(lane.size()))
        return {};
    const QRect row = laneRect(mark.lane);
    const Exertion& e = lane[static_cast<std::size_t>(mark.index)];
    const int x1 = static_cast<int>(std::floor(xOf(e.start.ms)));
    const int x2 = std::max(x1 + 1, static_cast<int>(std::ceil(xOf(e.end.ms))));
    return {x1, row.top(), x2 - x1, row.height()};
}

Selection TimelineWidget::markAt(QPoint point) const {
    for (Lane lane : {Lane::Left, Lane::Right, Lane::Suggested}) {
        if (!laneRect(lane).contains(point))
            continue;
        const auto& marks = m_marks.state().lane(lane);
        // The slack of a pixel or two either side, for bars one pixel wide.
        for (int i = 0; i < static_cast<int>(marks.size()); ++i)
            if (barRect({lane, i}).adjusted(-2, 0, 2, 0).contains(point))
                return {lane, i};
    }
    return {};
}

void TimelineWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const MarkState& state = m_marks.state();
    const double viewFrom = m_viewSpan > 0 ? m_viewFrom : 0;
    const double viewTo = viewFrom + span();
    const Selection selected = m_marks.selection();

    for (Lane lane : {Lane::Left, Lane::Right, Lane::Suggested}) {
        const QRect row = laneRect(lane);
        if (row.isNull())
            continue;
        p.setPen(palette().text().color());
        p.drawText(QRect(0, row.top(), kLabelWidth - kGap, row.height()),
                   Qt::AlignRight | Qt::AlignVCenter, laneName(lane));
        p.fillRect(row, palette().base());
        const QColor colour = lane == Lane::Left    ? kLeftColour
                              : lane == Lane::Right ? kRightColour
                                                    : kSuggestedColour;
        const QBrush brush =
            lane == Lane::Suggested ? QBrush(colour, Qt::BDiagPattern) : QBrush(colour);
        const auto& marks = state.lane(lane);
        // Right edge of the last bar filled, in pixels. Skipping by it relies on the marks being
        // in order of time: two short marks that both cover pixel 100 end at 101, so the second is
        // not drawn again.
        int lastPainted = -1;
        p.setClipRect(row);
        for (std::size_t i = 0; i < marks.size(); ++i) {
            const Exertion& e = marks[i];
            if (e.end.ms < viewFrom || e.start.ms > viewTo)
                continue;
            const int x1 = std::max(row.left(), static_cast<int>(std::floor(xOf(e.start.ms))));
            const int x2 = std::max(x1 + 1, static_cast<int>(std::ceil(xOf(e.end.ms))));
            // Marks narrower than a pixel share it: one fill for all of them.
            if (x2 <= lastPainted)
                continue;
            p.fillRect(QRect(x1, row.top() + 2, x2 - x1, row.height() - 4), brush);
            if (lane == Lane::Suggested) {
                p.setPen(QPen(colour, 1, Qt::DashLine));
                p.drawRect(QRect(x1, row.top() + 2, x2 - x1 - 1, row.height() - 5));
            }
            lastPainted = x2;
        }
        p.setClipping(false);
        // For the suggested row this picks the right hand's slot, which the test on the lane below
        // keeps from being drawn there.
        const auto pending = m_pending[lane == Lane::Left ? 0 : 1];
        if (lane != Lane::Suggested && pending) {
            // The ends are put in order because the current instant may lie before the start of
            // the pending mark, after stepping back.
            const int x1 = static_cast<int>(xOf(std::min(*pending, m_now)));
            const int x2 = static_cast<int>(xOf(std::max(*pending, m_now)));
            QColor light = colour;
            light.setAlpha(90);
            p.fillRect(QRect(x1, row.top() + 2, std::max(1, x2 - x1), row.height() - 4), light);
        }
    }

    // Drawn after all the rows, so that no neighbouring bar covers the outline.
    if (selected.valid()) {
        p.setPen(QPen(palette().highlight().color(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(barRect(selected).adjusted(-1, 1, 0, -1));
    }

    // Outside the observed period, shaded.
    const QRect all(kLabelWidth, 0, width() - kLabelWidth - kGap, height());
    QColor shade = palette().text().color();
    shade.setAlpha(40);
    // Shading is needed only when the limit lies inside or beyond the visible part; it is
    // translucent, so bars under it stay visible.
    if (state.in && state.in->ms > viewFrom)
        p.fillRect(QRectF(QPointF(all.left(), 0), QPointF(xOf(state.in->ms), height())), shade);
    if (state.out && state.out->ms < viewTo)
        p.fillRect(QRectF(QPointF(xOf(state.out->ms), 0), QPointF(all.right(), height())), shade);

    const double now = xOf(m_now);
    p.setPen(QPen(Qt::red, 1));
    p.drawLine(QPointF(now, 0), QPointF(now, height()));
}

// A miss is passed to select too, as an invalid selection. Clicks on the lane names never seek,
// and the clamp covers the few pixels right of the axis.
void TimelineWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const Selection hit = markAt(at);
    m_marks.select(hit);
    if (!hit.valid() && at.x() >= kLabelWidth)
        emit seekRequested(std::clamp(msAt(at.x()), 0.0, m_length));
}

// The instant under the pointer keeps its relative place. With 0 to 9000 visible and the pointer
// at 3000, one turn up gives a span of 6000; the pointer was a third of the way in, so the view
// starts at 3000 - 2000 = 1000.
void TimelineWidget::wheelEvent(QWheelEvent* event) {
    const double at = msAt(event->position().x());
    const double factor = event->angleDelta().y() > 0 ? 1 / 1.5 : 1.5;
    const double newSpan = std::min(m_length, span() * factor);
    const double fraction = (at - (m_viewSpan > 0 ? m_viewFrom : 0)) / span();
    zoomTo(at - fraction * newSpan, newSpan);
    event->accept();
}

} // namespace vantrel::forms::timing
