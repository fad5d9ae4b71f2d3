#include "RatingComboBox.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace vantrel::forms {

RatingComboBox::RatingComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Completion would put list text into the box as the user types.
    setCompleter(nullptr);
    // Keys sent to the edit field itself must meet the same refusal.
    lineEdit()->installEventFilter(this);
}

void RatingComboBox::setRatingText(const QString& text) {
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    setCurrentIndex(index);
    if (currentText() != text)
        setEditText(text);
}

bool RatingComboBox::typesCharacter(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Backspace:
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
        return false;
    default:
        return !event.text().isEmpty();
    }
}

bool RatingComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::KeyPress &&
        typesCharacter(*static_cast<QKeyEvent*>(event)))
        return true;
    return QComboBox::eventFilter(watched, event);
}

void RatingComboBox::keyPressEvent(QKeyEvent* event) {
    if (typesCharacter(*event)) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void RatingComboBox::inputMethodEvent(QInputMethodEvent* event) {
    // Composed text is typed text too.
    event->accept();
}

} // namespace vantrel::forms
