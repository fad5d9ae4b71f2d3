/*
 * Draws the arrow icons in code, lays four buttons out around a caption and passes each button's
 * click on as a signal of the bar. The buttons differ only in name, direction and end bar, so one
 * helper makes them all. A click changes nothing here: the receiver of the signal does the work
 * and sets the new caption.
 */
#include "DataControl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPolygonF>
#include <QToolButton>

namespace vantrel::forms {

namespace {

// A triangle pointing left or right, with a bar at its tip for the first and last arrows.
QIcon arrowIcon(bool forward, bool toEnd) {
    QPixmap pixmap(12, 12);
    // A new pixmap holds undefined pixels, so it is cleared before the arrow is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // Forward puts the tip at x 9 and the end bar from 9 to 10.5; backward puts the tip at 3 and
    // the bar from 1.5 to 3.
    const qreal tip = forward ? 9 : 3;
    const qreal base = forward ? 3 : 9;
    painter.drawPolygon(QPolygonF({{base, 2}, {tip, 6}, {base, 10}}));
    if (toEnd)
        painter.drawRect(QRectF(forward ? 9 : 1.5, 2, 1.5, 8));
    return QIcon(pixmap);
}

QToolButton* arrowButton(const QString& name, bool forward, bool toEnd) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(arrowIcon(forward, toEnd));
    // A click on an arrow leaves the keyboard focus in the field where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(false);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    button->setFixedWidth(22);
    return button;
}

} // namespace

DataControl::DataControl(QWidget* parent)
    : QFrame(parent), m_first(arrowButton(QStringLiteral("first"), false, true)),
      m_previous(arrowButton(QStringLiteral("previous"), false, false)),
      m_next(arrowButton(QStringLiteral("next"), true, false)),
      m_last(arrowButton(QStringLiteral("last"), true, true)),
      m_caption(new QLabel(kInitialCaption)) {
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setToolTip(kToolTip);
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setAutoFillBackground(true);
    m_caption->setBackgroundRole(QPalette::Base);
    m_caption->setContentsMargins(4, 0, 4, 0);

    // The buttons and the caption were made without a parent; adding them to this frame's layout
    // makes the frame their owner.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(m_first);
    layout->addWidget(m_previous);
    // The stretch of 1 gives the caption the width that the fixed-width buttons leave.
    layout->addWidget(m_caption, 1);
    layout->addWidget(m_next);
    layout->addWidget(m_last);

    connect(m_first, &QToolButton::clicked, this, &DataControl::firstClicked);
    connect(m_previous, &QToolButton::clicked, this, &DataControl::previousClicked);
    connect(m_next, &QToolButton::clicked, this, &DataControl::nextClicked);
    connect(m_last, &QToolButton::clicked, this, &DataControl::lastClicked);
}

QString DataControl::caption() const {
    return m_caption->text();
}

void DataControl::setCaption(const QString& caption) {
    m_caption->setText(caption);
}

} // namespace vantrel::forms
