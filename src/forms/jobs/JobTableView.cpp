/*
 * On Tab and Shift+Tab, moves the current cell of a table between editable, visible cells and
 * hands the focus on where none is left. nextInput does the search for the overrides: moveCursor
 * takes its result as the new current cell, while focusNextPrevChild and closeEditor only ask
 * whether there is one and otherwise pass the focus out of the table. The search starts from
 * currentIndex(), which editCell sets before it opens an editor.
 */
#include "JobTableView.h"

#include <QHeaderView>

namespace vantrel::forms::jobs {

JobTableView::JobTableView(QWidget* parent) : QTableView(parent) {
    setTabKeyNavigation(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::DoubleClicked);
    horizontalHeader()->setHighlightSections(false);
}

void JobTableView::editCell(const QModelIndex& index) {
    if (!index.isValid())
        return;
    setFocus(Qt::OtherFocusReason);
    setCurrentIndex(index);
    scrollTo(index);
    edit(index);
}

// The next (or previous) cell that takes input, row by row; none past the ends.
QModelIndex JobTableView::nextInput(const QModelIndex& from, bool forward) const {
    const QAbstractItemModel* m = model();
    if (!m || m->rowCount() == 0)
        return {};
    const int columns = m->columnCount();
    // Cells are numbered row by row: with 3 columns, row 1 column 2 is 5, and a step forward gives
    // 6, row 2 column 0. With no current cell a forward search starts at -1, so that cell 0 is
    // tried too.
    int at = from.isValid() ? from.row() * columns + from.column() : (forward ? -1 : 0);
    const int end = m->rowCount() * columns;
    for (at += forward ? 1 : -1; at >= 0 && at < end; at += forward ? 1 : -1) {
        const QModelIndex index = m->index(at / columns, at % columns);
        if ((m->flags(index) & Qt::ItemIsEditable) && !isColumnHidden(index.column()))
            return index;
    }
    return {};
}

QModelIndex JobTableView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (action == MoveNext || action == MovePrevious) {
        const QModelIndex next = nextInput(currentIndex(), action == MoveNext);
        // Nothing past the ends: the key goes on to the next control.
        return next.isValid() ? next : currentIndex();
    }
    return QTableView::moveCursor(action, modifiers);
}

bool JobTableView::focusNextPrevChild(bool next) {
    // QTableView would keep the Tab key for its own cell navigation, so QWidget's version is
    // called directly to let the focus leave.
    if (tabKeyNavigation() && !nextInput(currentIndex(), next).isValid())
        return QWidget::focusNextPrevChild(next);
    return QTableView::focusNextPrevChild(next);
}

void JobTableView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (hint == QAbstractItemDelegate::EditNextItem ||
        hint == QAbstractItemDelegate::EditPreviousItem) {
        const bool forward = hint == QAbstractItemDelegate::EditNextItem;
        if (!nextInput(currentIndex(), forward).isValid()) {
            // NoHint only closes the editor. With the edit hint the base would ask moveCursor, get
            // the same cell back and open it again.
            QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
            // Out of the table, as Tab does from its last cell.
            QWidget::focusNextPrevChild(forward);
            return;
        }
    }
    QTableView::closeEditor(editor, hint);
}

} // namespace vantrel::forms::jobs
