/*
 * Filters the application's key presses and turns Return or keypad Enter inside one window into a
 * button click.
 */
#include "EnterKeyRouter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace vantrel::forms {

EnterKeyRouter::EnterKeyRouter(QWidget* window, QPushButton* defaultButton)
    : QObject(window), m_window(window), m_defaultButton(defaultButton) {
    // Watching the application sees the key before any field can take it for a line break.
    qApp->installEventFilter(this);
}

bool EnterKeyRouter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    auto* target = qobject_cast<QWidget*>(watched);
    // The filter also sees objects that are no widgets and widgets of other windows; their keys
    // pass on untouched.
    if (!target || !m_window || target->window() != m_window)
        return false;
    QPushButton* button = qobject_cast<QPushButton*>(target);
    if (!button)
        button = m_defaultButton;
    if (button && button->isEnabled())
        button->click();
    // The key is used up even when no button could be pressed, so no field of the window takes it
    // as a line break.
    return true;
}

} // namespace vantrel::forms
