#include "DbGrid.h"

#include "BrowserModel.h"
#include "LegacyFont.h"

#include <QHeaderView>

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

    // Every row keeps a size of its own, so that a table of any length costs the same.
    QHeaderView* selectors = verticalHeader();
    selectors->setSectionResizeMode(QHeaderView::Interactive);
    selectors->setDefaultSectionSize(fontMetrics().height() + 4);
    selectors->setMinimumSectionSize(fontMetrics().height() / 2);
    selectors->setHighlightSections(false);
    selectors->setFixedWidth(kRecordSelectorWidth);
}

void DbGrid::setBrowserModel(BrowserModel* model) {
    m_model = model;
    setModel(model);
    fitColumnsToFirstRows();
    if (model && model->rowCount() > 0)
        setCurrentIndex(model->index(0, 0));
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
    const int rowsShown =
        std::min(m_model->rowCount(),
                 std::max(1, (height() - horizontalHeader()->height()) / rowHeight + 1));
    const int widest = std::max(kDefaultColumnWidth, width() / 3);
    QHeaderView* header = horizontalHeader();
    const QFontMetrics cellText(font());
    for (int column = 0; column < m_model->columnCount(); ++column) {
        int width = header->sectionSizeHint(column);
        for (int row = 0; row < rowsShown; ++row) {
            const QString text = m_model->index(row, column).data().toString();
            width = std::max(width, cellText.horizontalAdvance(text) + kCellPadding);
        }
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

void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (m_model)
        m_model->setCurrentRow(current.isValid() ? current.row() : -1);
}

} // namespace vantrel::forms
