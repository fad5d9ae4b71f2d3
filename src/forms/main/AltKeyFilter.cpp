/*
 * An event filter on the whole application sees key presses and focus losses before the widgets
 * do, and narrows them to the fields of one window. Returning true consumes the event; false lets
 * it travel on to the widget unchanged.
 */
#include "AltKeyFilter.h"

#include "platform/Platform.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace vantrel::forms {

AltKeyFilter::AltKeyFilter(QWidget* window, platform::Platform& platform)
    : QObject(window), m_window(window), m_platform(platform) {
    // Shortcuts have had the key by the time a field would get it.
    qApp->installEventFilter(this);
}

bool AltKeyFilter::isFieldOfWindow(QObject* watched) const {
    auto* widget = qobject_cast<QWidget*>(watched);
    // m_window turns null once the window is destroyed, and from then on nothing matches.
    if (!widget || !m_window || widget->window() != m_window)
        return false;
    return qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) ||
           qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QTextEdit*>(widget) ||
           qobject_cast<QPlainTextEdit*>(widget);
}

bool AltKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+Alt is AltGr on some keyboards, which types characters of its own.
        const bool alt = key->modifiers().testFlag(Qt::AltModifier) &&
                         !key->modifiers().testFlag(Qt::ControlModifier);
        // Alt+X carries the text "x" and is swallowed in a field; Alt+Left carries no text and
        // passes, so it keeps its meaning.
        if (!alt || key->text().isEmpty() || !key->text().front().isPrint() ||
            !isFieldOfWindow(watched))
            return false;
        m_platform.beep();
        return true;
    }
    if (event->type() == QEvent::FocusOut) {
        const auto* focus = static_cast<QFocusEvent*>(event);
        if (focus->reason() != Qt::MenuBarFocusReason || !isFieldOfWindow(watched))
            return false;
        // The replacement event passes through this filter too, but its reason is no longer the
        // menu bar, so the check above lets it through and nothing loops.
        QFocusEvent toDropDown(QEvent::FocusOut, Qt::PopupFocusReason);
        QCoreApplication::sendEvent(watched, &toDropDown);
        return true;
    }
    return false;
}

} // namespace vantrel::forms
