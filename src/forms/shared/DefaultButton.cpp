/*
 * Filters a window's key presses and turns Return or Enter into a click on the focused push
 * button, or else on the default one.
 */
#include "DefaultButton.h"

#include <QKeyEvent>
#include <QPushButton>

namespace vantrel::forms {

DefaultButton::DefaultButton(QWidget* window, QPushButton* button)
    : QObject(window), m_window(window), m_button(button) {
    window->installEventFilter(this);
}

bool DefaultButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window || event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    auto* focused = qobject_cast<QPushButton*>(m_window->focusWidget());
    QPushButton* button = focused ? focused : m_button.data();
    if (button && button->isEnabled())
        button->click();
    // Enter is used up even when the button is disabled or gone, so the window itself does not
    // handle it.
    return true;
}

} // namespace vantrel::forms
