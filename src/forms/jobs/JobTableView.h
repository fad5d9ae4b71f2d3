#pragma once

#include <QTableView>

namespace vantrel::forms::jobs {

// A table of the job as a form is filled in: Tab and Shift+Tab go from one
// input cell to the next, also out of an open editor, and leave the table
// only past its last cell or before its first.
class JobTableView : public QTableView {
    Q_OBJECT
public:
    explicit JobTableView(QWidget* parent = nullptr);

    // Opens the cell's editor with the focus in it.
    void editCell(const QModelIndex& index);
    bool isEditing() const { return state() == EditingState; }

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool focusNextPrevChild(bool next) override;

private:
    QModelIndex nextInput(const QModelIndex& from, bool forward) const;
};

} // namespace vantrel::forms::jobs
