#pragma once

#include <QObject>
#include <QPointer>

class QPushButton;
class QWidget;

namespace vantrel::forms {

// A window's default button: Enter anywhere in the window presses it, except
// on another push button, which Enter then presses itself. It watches the
// window alone and sees only the Enter that no control of it took for itself;
// an open drop-down list is a window of its own and keeps its Enter.
class DefaultButton : public QObject {
    Q_OBJECT
public:
    DefaultButton(QWidget* window, QPushButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    QPointer<QPushButton> m_button;
};

} // namespace vantrel::forms
