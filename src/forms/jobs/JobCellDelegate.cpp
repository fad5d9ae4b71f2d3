/*
 * Chooses a cell's editor by its column: a combo box where setChoices has stored a list, otherwise
 * a frameless text line that emits typing at each user edit. Loading and storing tell the two
 * apart by the editor's type. Only the combo box uses Qt::UserRole for its key; text lines go
 * through the base class.
 */
#include "JobCellDelegate.h"

#include <QComboBox>
#include <QLineEdit>

namespace vantrel::forms::jobs {

void JobCellDelegate::setChoices(int column, QList<Choice> choices) {
    m_choices.insert(column, std::move(choices));
}

QWidget* JobCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    (void)option;
    if (const auto choices = m_choices.find(index.column()); choices != m_choices.end()) {
        auto* box = new QComboBox(parent);
        for (const Choice& choice : *choices)
            box->addItem(choice.shown, choice.key);
        return box;
    }
    auto* line = new QLineEdit(parent);
    line->setFrame(false);
    // The connection outlives this call, and a plain QModelIndex could go stale once rows are
    // added or removed.
    const QPersistentModelIndex where(index);
    // textEdited, unlike textChanged, stays silent when setEditorData fills the line.
    connect(line, &QLineEdit::textEdited, this,
            [this, where](const QString& text) { emit typing(where, text); });
    return line;
}

void JobCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        const int at = box->findData(index.data(Qt::UserRole));
        // findData gives -1 for an unknown key, which selects the first choice.
        box->setCurrentIndex(at < 0 ? 0 : at);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void JobCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // The key goes in before its text, so whoever reacts to the text changing already finds
        // the new key.
        model->setData(index, box->currentData(), Qt::UserRole);
        model->setData(index, box->currentText(), Qt::DisplayRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace vantrel::forms::jobs
