#pragma once

#include <QComboBox>

class QKeyEvent;

namespace vantrel::forms {

// A rating box: editable so that it shows any stored text, but a rating is
// chosen from the list or a picker, never typed. Keys that type no character
// (arrows, Delete, the clipboard keys) still reach it.
class RatingComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit RatingComboBox(QWidget* parent = nullptr);

    // Shows text, selecting the list entry that equals it exactly, if any.
    void setRatingText(const QString& text);

    static bool typesCharacter(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
};

} // namespace vantrel::forms
