#include "DbGrid.h"

#include "BrowserModel.h"
#include "forms/shared/LegacyFont.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace vantrel::forms {

namespace {

constexpr int kRecordSelectorWidth = 18;
constexpr int kDefaultColumnWidth = 100;

} // namespace

DbGrid::DbGrid(QWidget* parent) : QTableView(parent) {
    setFont(legacyFont());
    horizontalHeader()->setFont(legacyFont());
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tab leaves the grid for the next control.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setDragEnabled(false);
    setAcceptDrops(false);

    QHeaderView* header = horizontalHeader();
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setDefaultSectionSize(kDefaultColumnWidth);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // One text line high.
    header->setFixedHeight(fontMetrics().height() + 6);

    // Rows are sized all at once: dragging one selector's edge sets the height of every row.
    QHeaderView* selectors = verticalHeader();
    selectors->setSectionResizeMode(QHeaderView::Interactive);
    selectors->setDefaultSectionSize(fontMetrics().height() + 4);
    selectors->setMinimumSectionSize(fontMetrics().height() / 2);
    selectors->setHighlightSections(false);
    selectors->setFixedWidth(kRecordSelectorWidth);
    connect(selectors, &QHeaderView::sectionResized, this,
            [this](int, int, int newSize) { rowHeightChanged(newSize); });
    connect(selectors, &QHeaderView::sectionDoubleClicked, this, [this](int section) {
        if (m_model && section < m_model->rowCount())
            emit rowChosen(topRow() + section);
    });

    setVerticalScrollMode(ScrollPerItem);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int top) {
        if (!m_settingScrollBar)
            showFrom(top);
    });
}

void DbGrid::setBrowserModel(BrowserModel* model) {
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    setModel(model);
    if (!model)
        return;
    connect(model, &BrowserModel::rowsChanged, this, &DbGrid::layoutWindow);
    layoutWindow();
    fitColumnsToFirstRows();
    if (model->rows() > 0) {
        m_currentColumn = 0;
        model->setCurrentRow(0);
        showRow(0, PositionAtTop);
    }
}

int DbGrid::currentRow() const {
    return m_model ? m_model->currentRow() : -1;
}

int DbGrid::topRow() const {
    return m_model ? m_model->windowTop() : 0;
}

int DbGrid::wholeRowsShown() const {
    return std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()));
}

// Each column as wide as its heading and the widest of the rows a screen
// shows first, so that nothing of them is cut off; a very long text is held to
// a third of the grid, and the analyst can make any column wider or narrower.
// Only those rows are read, however long the table.
void DbGrid::fitColumnsToFirstRows() {
    if (!m_model)
        return;
    constexpr int kCellPadding = 12;
    const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
    // The grid's own size: its viewport is laid out only once it is shown.
    const int rowsShown = std::min(
        m_model->rows(), std::max(1, (height() - horizontalHeader()->height()) / rowHeight + 1));
    const int widest = std::max(kDefaultColumnWidth, width() / 3);
    QHeaderView* header = horizontalHeader();
    const QFontMetrics cellText(font());
    for (int column = 0; column < m_model->columnCount(); ++column) {
        int width = header->sectionSizeHint(column);
        for (int row = 0; row < rowsShown; ++row)
            width = std::max(width,
                             cellText.horizontalAdvance(m_model->text(row, column)) + kCellPadding);
        header->resizeSection(column, std::min(width, widest));
    }
}

void DbGrid::refresh() {
    if (m_model)
        m_model->refresh();
    viewport()->update();
}

// Typing never edits and never searches: a search would read every row.
void DbGrid::keyboardSearch(const QString& search) {
    Q_UNUSED(search);
}

// The moves count in the model's rows; the window follows the current row.
QModelIndex DbGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    if (!m_model || m_model->rows() == 0)
        return {};
    int row = currentRow() >= 0 ? currentRow() : topRow();
    int column = currentIndex().isValid() ? currentIndex().column() : m_currentColumn;
    const int lastColumn = m_model->columnCount() - 1;
    const bool control = modifiers & Qt::ControlModifier;
    switch (cursorAction) {
    case MoveUp:
        --row;
        break;
    case MoveDown:
        ++row;
        break;
    case MovePageUp:
        row -= wholeRowsShown();
        break;
    case MovePageDown:
        row += wholeRowsShown();
        break;
    case MoveLeft:
    case MovePrevious:
        column = std::max(0, column - 1);
        break;
    case MoveRight:
    case MoveNext:
        column = std::min(lastColumn, column + 1);
        break;
    case MoveHome:
        column = 0;
        if (control)
            row = 0;
        break;
    case MoveEnd:
        column = lastColumn;
        // The last row of the table, not of the keys read so far.
        if (control) {
            m_model->readAllKeys();
            row = m_model->rows() - 1;
        }
        break;
    }
    row = std::clamp(row, 0, m_model->rows() - 1);
    m_currentColumn = column;
    m_model->setCurrentRow(row);
    showRow(row, EnsureVisible);
    return currentIndex();
}

void DbGrid::keyPressEvent(QKeyEvent* event) {
    // Without a row, Enter is left to the window's default button.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !(event->modifiers() & ~Qt::KeypadModifier) && currentRow() >= 0) {
        event->accept();
        emit rowChosen(currentRow());
        return;
    }
    QTableView::keyPressEvent(event);
    // A move that left the current cell where it is on the screen has still been made.
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        event->accept();
        break;
    default:
        break;
    }
}

void DbGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (m_model && cell.isValid() && event->button() == Qt::LeftButton)
        emit rowChosen(topRow() + cell.row());
}

void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (m_model && current.isValid() && !m_showingCurrent) {
        m_currentColumn = current.column();
        m_model->setCurrentRow(topRow() + current.row());
    }
    QTableView::currentChanged(current, previous);
}

void DbGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!m_model || !index.isValid() || m_showingCurrent)
        return;
    const int row = topRow() + index.row();
    showRow(row, hint);
    // The row stands whole in the window now; Qt scrolls the columns.
    m_settingScrollBar = true;
    QTableView::scrollTo(m_model->index(row - topRow(), index.column()), EnsureVisible);
    m_settingScrollBar = false;
    updateScrollBar();
}

// The window's rows never move inside the viewport; only the columns scroll.
void DbGrid::scrollContentsBy(int dx, int dy) {
    Q_UNUSED(dy);
    QTableView::scrollContentsBy(dx, 0);
}

void DbGrid::updateGeometries() {
    m_settingScrollBar = true;
    QTableView::updateGeometries();
    m_settingScrollBar = false;
    if (m_layingOut)
        updateScrollBar();
    else
        layoutWindow();
}

// The window as large as the viewport has room for, plus a row cut off at the bottom.
void DbGrid::layoutWindow() {
    if (!m_model || m_layingOut)
        return;
    m_layingOut = true;
    showFrom(topRow());
    m_layingOut = false;
}

void DbGrid::showFrom(int top) {
    if (!m_model)
        return;
    const int whole = wholeRowsShown();
    top = std::clamp(top, 0, std::max(0, m_model->rows() - whole));
    m_model->setWindow(top, whole + 1);
    updateScrollBar();
    verticalHeader()->setOffset(0);
    showCurrentCell();
}

void DbGrid::showRow(int row, ScrollHint hint) {
    const int whole = wholeRowsShown();
    int top = topRow();
    switch (hint) {
    case PositionAtTop:
        top = row;
        break;
    case PositionAtBottom:
        top = row - whole + 1;
        break;
    case PositionAtCenter:
        top = row - whole / 2;
        break;
    case EnsureVisible:
        if (row < top)
            top = row;
        else if (row >= top + whole)
            top = row - whole + 1;
        break;
    }
    showFrom(top);
}

// The scroll bar counts rows: a step is a row, a page the rows shown whole.
void DbGrid::updateScrollBar() {
    QScrollBar* bar = verticalScrollBar();
    const int whole = wholeRowsShown();
    m_settingScrollBar = true;
    bar->setRange(0, std::max(0, (m_model ? m_model->rows() : 0) - whole));
    bar->setPageStep(whole);
    bar->setSingleStep(1);
    bar->setValue(topRow());
    m_settingScrollBar = false;
}

// The view's current cell is the current row's, when the window shows it.
void DbGrid::showCurrentCell() {
    QItemSelectionModel* selection = selectionModel();
    if (!m_model || !selection)
        return;
    const int row = currentRow() - topRow();
    m_showingCurrent = true;
    if (currentRow() >= 0 && row >= 0 && row < m_model->rowCount()) {
        const QModelIndex cell =
            m_model->index(row, std::min(m_currentColumn, m_model->columnCount() - 1));
        if (selection->currentIndex() != cell || !selection->isSelected(cell))
            selection->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    } else if (selection->currentIndex().isValid() || selection->hasSelection()) {
        selection->clear();
    }
    m_showingCurrent = false;
    viewport()->update();
}

void DbGrid::rowHeightChanged(int newSize) {
    if (m_resizingRows)
        return;
    m_resizingRows = true;
    verticalHeader()->setDefaultSectionSize(newSize);
    m_resizingRows = false;
    layoutWindow();
}

} // namespace vantrel::forms
