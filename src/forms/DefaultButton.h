#pragma once

#include <QObject>
#include <QPointer>

class QPushButton;
class QWidget;

namespace vantrel::forms {

// A window's default button: Enter anywhere in the window presses it, except
// on another push button, which Enter then presses itself. The keys are the
// window's own shortcuts, so another window, an open drop-down list included,
// keeps its Enter.
class DefaultButton : public QObject {
    Q_OBJECT
public:
    DefaultButton(QWidget* window, QPushButton* button);

private:
    void press();

    QPointer<QWidget> m_window;
    QPointer<QPushButton> m_button;
};

} // namespace vantrel::forms
