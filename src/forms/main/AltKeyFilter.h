#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace vantrel::platform {
class Platform;
}

namespace vantrel::forms {

// What the Alt key does over a window's fields.
//
// An Alt combination that no enabled button or menu takes (the access key of
// a disabled button, a letter no caption marks) would otherwise type its
// letter into the focused field, to be stored with the row. Here it types
// nothing and beeps.
//
// Going into the menu bar from the keyboard takes the focus from the field,
// which then drops its selection, so Edit > Cut, Copy and Paste chosen with
// the keys found nothing selected. The field is told it lost the focus to a
// drop-down instead, as when the menu is opened with the mouse, and keeps
// its selection for the Edit menu.
class AltKeyFilter : public QObject {
    Q_OBJECT
public:
    AltKeyFilter(QWidget* window, platform::Platform& platform);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isFieldOfWindow(QObject* watched) const;

    QPointer<QWidget> m_window;
    platform::Platform& m_platform;
};

} // namespace vantrel::forms
