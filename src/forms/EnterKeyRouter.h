#pragma once

#include <QObject>
#include <QPointer>

class QPushButton;
class QWidget;

namespace vantrel::forms {

// Gives a main window a default button: Enter anywhere in the window presses
// it, except on another push button, which Enter then presses itself. An open
// drop-down list is a window of its own and keeps its Enter.
class EnterKeyRouter : public QObject {
    Q_OBJECT
public:
    EnterKeyRouter(QWidget* window, QPushButton* defaultButton);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    QPointer<QPushButton> m_defaultButton;
};

} // namespace vantrel::forms
