/*
 * Builds the cell editors of the job's tables, fills them from the model and writes them back. A
 * column given choices gets a combo box, any other a line edit; setEditorData and setModelData
 * tell the two apart by casting the editor, so no record of open editors is kept. Both kinds
 * exchange the model's Qt::EditRole value, which for a list is the key and not the shown word.
 * Choices and completions are looked up while an editor is created, so they have to be set before
 * it opens.
 */
#include "JobCellDelegate.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QStandardItemModel>

namespace vantrel::forms::jobs {

void JobCellDelegate::setChoices(int column, QList<Choice> choices) {
    m_choices.insert(column, std::move(choices));
}

void JobCellDelegate::setCompletions(int column, int whenColumn, QString whenKey,
                                     QList<Choice> completions) {
    m_completions.insert(column, {whenColumn, std::move(whenKey), std::move(completions)});
}

QWidget* JobCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    (void)option;
    // Choices win: a column that has both choices and completions gets the list, and its
    // completions are not looked at.
    if (const auto choices = m_choices.find(index.column()); choices != m_choices.end()) {
        auto* box = new QComboBox(parent);
        for (const Choice& choice : *choices)
            box->addItem(choice.shown, choice.key);
        box->setAccessibleName(
            index.model()->headerData(index.column(), Qt::Horizontal).toString());
        return box;
    }
    auto* line = new QLineEdit(parent);
    line->setFrame(false);
    line->setAccessibleName(
        index.model()->headerData(index.column(), Qt::Horizontal).toString().simplified());
    // The other column is compared once, when the editor opens, so a change there reaches the
    // completions with the next editor.
    if (const auto offered = m_completions.find(index.column());
        offered != m_completions.end() &&
        index.siblingAtColumn(offered->whenColumn).data(Qt::EditRole).toString() ==
            offered->whenKey) {
        // Listed with their words, the number alone put in the cell.
        auto* words = new QStandardItemModel(line);
        for (const Choice& choice : offered->choices) {
            auto* item = new QStandardItem(choice.shown);
            item->setData(choice.key, Qt::EditRole);
            item->setData(choice.shown, Qt::DisplayRole);
            words->appendRow(item);
        }
        auto* completer = new QCompleter(words, line);
        // Matching runs on the key, not on the listed words: with keys "1" and "10", typing "1"
        // offers both.
        completer->setCompletionRole(Qt::EditRole);
        completer->setCompletionMode(QCompleter::PopupCompletion);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        line->setCompleter(completer);
        line->setToolTip(index.data(Qt::ToolTipRole).toString());
    }
    // The persistent index follows its cell when rows are inserted or moved while the editor is
    // open; a plain QModelIndex could by then point at another row.
    const QPersistentModelIndex where(index);
    // textEdited comes from the user's input and not from setText, so loading the cell's text is
    // not reported as typing.
    connect(line, &QLineEdit::textEdited, this,
            [this, where](const QString& text) { emit typing(where, text); });
    return line;
}

void JobCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // findData searches Qt::UserRole, where addItem put the key. A key that is not listed
        // gives -1, and the first choice is shown.
        const int at = box->findData(index.data(Qt::EditRole));
        box->setCurrentIndex(at < 0 ? 0 : at);
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        const QString text = index.data(Qt::EditRole).toString();
        // Not while the analyst types: the model still holds the text before.
        if (line->text() != text && !line->isModified())
            line->setText(text);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void JobCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, box->currentData(), Qt::EditRole);
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        model->setData(index, line->text(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace vantrel::forms::jobs
