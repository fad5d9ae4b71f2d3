/*
 * Turns Return and keypad Enter into a click, on the focused push button if there is one,
 * otherwise on the default button.
 */
#include "DefaultButton.h"

#include <QPushButton>
#include <QShortcut>

namespace vantrel::forms {

DefaultButton::DefaultButton(QWidget* window, QPushButton* button)
    : QObject(window), m_window(window), m_button(button) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), window);
        connect(shortcut, &QShortcut::activated, this, &DefaultButton::press);
    }
}

void DefaultButton::press() {
    auto* focused = qobject_cast<QPushButton*>(m_window ? m_window->focusWidget() : nullptr);
    QPushButton* button = focused ? focused : m_button.data();
    // The button may be gone or disabled; the key then does nothing.
    if (button && button->isEnabled())
        button->click();
}

} // namespace vantrel::forms
