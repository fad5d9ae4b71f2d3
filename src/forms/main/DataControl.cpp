/*
 * Builds a framed row of four arrow buttons around a caption label and passes each click on as a
 * signal of its own. One helper makes the buttons, which differ in direction, bar and object name.
 * The widget knows nothing of records or positions: the caption keeps its initial text until
 * setCaption() replaces it.
 */
#include "DataControl.h"

#include "forms/shared/Translations.h"
#include "forms/shared/TriangleIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace vantrel::forms {

namespace {

// A triangle pointing left or right, with a bar at its tip for the first and last arrows.
QIcon arrowIcon(bool forward, bool toEnd) {
    return triangleIcon(12, QRectF(3, 2, 6, 8), forward ? Pointing::Right : Pointing::Left, toEnd);
}

// The button starts without a parent. Adding it to the frame's layout in the constructor makes the
// frame its owner.
QToolButton* arrowButton(const QString& name, bool forward, bool toEnd) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(arrowIcon(forward, toEnd));
    // A click leaves the keyboard focus where it was, for instance in a field being edited.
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
      m_caption(new QLabel(translated("vantrel::forms::DataControl", kInitialCaption))) {
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setToolTip(translated("vantrel::forms::DataControl", kToolTip));
    m_caption->setObjectName(QStringLiteral("caption"));
    // A caption with < or & in it is shown as it stands, not read as rich text.
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setAutoFillBackground(true);
    m_caption->setBackgroundRole(QPalette::Base);
    m_caption->setContentsMargins(4, 0, 4, 0);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(m_first);
    layout->addWidget(m_previous);
    // With stretch 1 against the arrows' 0, the caption takes all the width that the fixed buttons
    // leave.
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
