#include "BrowserModel.h"

#include "BrowserColumns.h"
#include "StandardFormat.h"
#include "data/Cursor.h"
#include "data/DatabaseError.h"
#include "forms/shared/Log.h"
#include "forms/shared/TriangleIcon.h"

#include <QTimer>

#include <algorithm>
#include <limits>

namespace vantrel::forms {

namespace {

constexpr int kColumns = int(kBrowserColumns.size());

// The record selector's mark: a small black triangle pointing at the current row.
QIcon currentRowMarker() {
    return triangleIcon(9, QRectF(2, 0.5, 5, 8), Pointing::Right);
}

QString cellText(const data::Cursor& cursor, const BrowserColumn& column) {
    const std::optional<std::string> stored = cursor.field(column.field);
    if (column.standardFormat)
        return QString::fromStdString(formatStandard(stored));
    return stored ? QString::fromStdString(*stored) : QString();
}

} // namespace

BrowserModel::BrowserModel(QObject* parent)
    : QAbstractTableModel(parent), m_marker(currentRowMarker()) {
}

BrowserModel::~BrowserModel() = default;

void BrowserModel::setCursor(data::Cursor* cursor) {
    beginResetModel();
    m_cursor = cursor;
    ++m_generation;
    m_pages.clear();
    m_pageUse.clear();
    m_removed.clear();
    const std::int64_t count = cursor ? cursor->knownRowCount() : 0;
    m_rows = int(std::min<std::int64_t>(count, std::numeric_limits<int>::max()));
    m_top = 0;
    m_windowRows = windowRows();
    m_currentRow = cursor && cursor->hasCurrentRow() ? int(cursor->absolutePosition()) : -1;
    endResetModel();
    emit rowsChanged();
}

int BrowserModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_windowRows;
}

int BrowserModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant BrowserModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_windowRows || index.column() >= kColumns)
        return {};
    const BrowserColumn& column = kBrowserColumns[std::size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole: {
        ++m_forView;
        QString shown = text(m_top + index.row(), index.column());
        --m_forView;
        return shown;
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter |
                                   (column.standardFormat ? Qt::AlignRight : Qt::AlignLeft));
    default:
        return {};
    }
}

QString BrowserModel::text(int row, int column) const {
    if (row < 0 || row >= m_rows || column < 0 || column >= kColumns)
        return {};
    const Page& rows = page(row / kPageRows);
    const std::size_t cell = std::size_t(row % kPageRows) * kColumns + std::size_t(column);
    return cell < rows.cells.size() ? rows.cells[cell] : QString();
}

QVariant BrowserModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole && section >= 0 && section < kColumns)
            return QCoreApplication::translate(
                "vantrel::forms::BrowserColumns",
                kBrowserColumns[std::size_t(section)].header.toUtf8().constData());
        return {};
    }
    // The record selectors: no numbers, a mark on the current row.
    if (role == Qt::DecorationRole && section >= 0 && m_top + section == m_currentRow)
        return m_marker;
    return {};
}

Qt::ItemFlags BrowserModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void BrowserModel::setWindow(int top, int count) {
    top = std::clamp(top, 0, std::max(m_rows - 1, 0));
    const bool moved = top != m_top;
    m_top = top;
    m_windowSize = std::max(count, 0);
    windowChanged();
    readWindow();
    if (moved && m_windowRows > 0) {
        emit dataChanged(index(0, 0), index(m_windowRows - 1, kColumns - 1), {Qt::DisplayRole});
        emit headerDataChanged(Qt::Vertical, 0, m_windowRows - 1);
    }
}

// The window's rows are read here, before the view paints them: a server
// slow to answer can then be told about (and waited for or given up on)
// without a paint in the middle. A page the server failed part-way is read
// again each time the window is laid out, as when the analyst scrolls.
void BrowserModel::readWindow() {
    if (!m_cursor || m_loading || m_windowRows <= 0)
        return;
    m_viewReadsHeld = false;
    bool reread = false;
    const int firstPage = m_top / kPageRows;
    const int lastPage = (m_top + m_windowRows - 1) / kPageRows;
    for (int p = firstPage; p <= lastPage; ++p) {
        if (auto found = m_pages.find(p); found != m_pages.end() && !found->second.complete) {
            m_pages.erase(found);
            m_pageUse.remove(p);
            reread = true;
        }
        page(p);
    }
    if (reread)
        repaintWindowLater();
}

void BrowserModel::repaintWindowLater() const {
    if (m_repaintQueued)
        return;
    m_repaintQueued = true;
    QMetaObject::invokeMethod(
        const_cast<BrowserModel*>(this),
        [this] {
            m_repaintQueued = false;
            if (m_windowRows > 0)
                emit const_cast<BrowserModel*>(this)->dataChanged(
                    index(0, 0), index(m_windowRows - 1, kColumns - 1), {Qt::DisplayRole});
        },
        Qt::QueuedConnection);
}

int BrowserModel::windowRows() const {
    return std::clamp(m_rows - m_top, 0, m_windowSize);
}

// Tells the view of rows that joined or left the window's end.
void BrowserModel::windowChanged() {
    const int rows = windowRows();
    if (rows > m_windowRows) {
        beginInsertRows({}, m_windowRows, rows - 1);
        m_windowRows = rows;
        endInsertRows();
    } else if (rows < m_windowRows) {
        beginRemoveRows({}, rows, m_windowRows - 1);
        m_windowRows = rows;
        endRemoveRows();
    }
}

void BrowserModel::setCurrentRow(int row) {
    if (row >= m_rows)
        row = -1;
    if (row == m_currentRow)
        return;
    const int previous = m_currentRow;
    m_currentRow = row;
    if (row >= 0 && !isRemoved(row))
        landOn(cursorIndexOf(row));
    for (int changed : {previous, row}) {
        const int section = changed - m_top;
        if (changed >= 0 && section >= 0 && section < m_windowRows)
            emit headerDataChanged(Qt::Vertical, section, section);
    }
}

void BrowserModel::refresh() {
    ++m_generation;
    m_viewReadsHeld = false;
    m_pages.clear();
    m_pageUse.clear();
    if (m_windowRows > 0)
        emit dataChanged(index(0, 0), index(m_windowRows - 1, kColumns - 1), {Qt::DisplayRole});
}

void BrowserModel::keysRead() {
    if (!m_cursor)
        return;
    const std::int64_t known = m_cursor->knownRowCount() + std::int64_t(m_removed.size());
    const int rows = int(std::min<std::int64_t>(known, std::numeric_limits<int>::max()));
    if (rows <= m_rows)
        return;
    // The last page may have been read short.
    ++m_generation;
    m_pages.erase(m_rows / kPageRows);
    m_pageUse.remove(m_rows / kPageRows);
    m_rows = rows;
    windowChanged();
    emit rowsChanged();
}

void BrowserModel::readAllKeys() {
    if (!m_cursor)
        return;
    try {
        while (!m_cursor->readKeys(std::size_t(1) << 16)) {
        }
    } catch (const data::DatabaseError& error) {
        // The grid keeps the rows it knows; a move reads again.
        qCDebug(lcForms).noquote()
            << "the grid keeps the rows it knows; reading the keys failed:" << failureForLog(error);
    }
    keysRead();
}

const BrowserModel::Page& BrowserModel::page(int pageIndex) const {
    if (auto found = m_pages.find(pageIndex); found != m_pages.end()) {
        if (m_pageUse.front() != pageIndex) {
            m_pageUse.remove(pageIndex);
            m_pageUse.push_front(pageIndex);
        }
        return found->second;
    }
    if (m_loading) {
        // Asked for while another page is being read (a paint while the
        // server is waited for): shown empty now, read once that read is done.
        repaintWindowLater();
        return kNotYetRead;
    }
    // After the server failed, or the analyst stopped waiting for it, a
    // paint does not ask it again: the next layout of the grid does.
    if (m_viewReadsHeld && m_forView > 0)
        return kNotYetRead;
    // Read apart from the pages kept: what lets events in while it reads may
    // drop them (a refresh, rows leaving the grid).
    Page loaded;
    const std::uint64_t generation = m_generation;
    m_loading = true;
    m_connectionBusy = false;
    loadPage(pageIndex, loaded);
    m_loading = false;
    if (m_serverFailed && !m_connectionBusy)
        m_viewReadsHeld = true;
    if (m_connectionBusy || generation != m_generation) {
        // The connection was answering another read of this window (the key
        // reader's), or the rows moved meanwhile: the page is read again soon.
        repaintWindowLater();
        m_unkept = std::move(loaded);
        return m_unkept;
    }
    if (m_pages.size() >= kMaxPages) {
        m_pages.erase(m_pageUse.back());
        m_pageUse.pop_back();
    }
    m_pageUse.push_front(pageIndex);
    return m_pages[pageIndex] = std::move(loaded);
}

void BrowserModel::loadPage(int pageIndex, Page& into) const {
    const int first = pageIndex * kPageRows;
    const int last = std::min(first + kPageRows, m_rows);
    into.cells.assign(std::size_t(std::max(last - first, 0)) * kColumns, QString());
    if (!m_cursor)
        return;
    m_serverFailed = false;
    for (int row = first; row < last; ++row) {
        const bool landed = !isRemoved(row) && landOn(cursorIndexOf(row), Read::Again);
        if (m_serverFailed) {
            // One wait per page, not one per row: the rest is read later.
            into.complete = false;
            return;
        }
        if (!landed || isRemoved(row))
            continue;
        ++m_rowsRead;
        try {
            for (int c = 0; c < kColumns; ++c)
                into.cells[std::size_t(row - first) * kColumns + std::size_t(c)] =
                    cellText(*m_cursor, kBrowserColumns[std::size_t(c)]);
        } catch (const data::DatabaseError&) {
            // The row shows empty; the cursor had no row to read after all.
        }
    }
    // The cursor stands where the grid's current row is, as the analyst sees it.
    if (m_currentRow >= 0 && !isRemoved(m_currentRow))
        landOn(cursorIndexOf(m_currentRow));
}

// Moves the cursor to the row at a cursor position; true when it stands on
// that row. A row found deleted on the way is noted for leaving the grid.
// The cursor keeps the values of the row it stands on from when it landed
// there; reading again means landing again.
bool BrowserModel::landOn(std::int64_t cursorIndex, Read read) const {
    if (!m_cursor)
        return false;
    data::Cursor& cursor = *m_cursor;
    if (read == Read::IfMoved && cursor.hasCurrentRow() && cursor.absolutePosition() == cursorIndex)
        return true;
    const std::uint64_t leftBefore = cursor.rowsLeft();
    if (cursorIndex < 0 || cursorIndex >= cursor.knownRowCount())
        return false;
    try {
        if (cursor.hasCurrentRow() && cursor.absolutePosition() == cursorIndex - 1)
            cursor.moveNext();
        else
            cursor.setAbsolutePosition(cursorIndex);
    } catch (const data::DatabaseError& error) {
        // A failed read leaves the row empty on the screen; the grid goes on.
        // A server that failed (or that the analyst stopped waiting for) is
        // not asked again for each row.
        using Kind = data::DatabaseError::Kind;
        if (error.kind() != Kind::NoCurrentRecord && error.kind() != Kind::RecordDeleted) {
            qCDebug(lcForms).noquote()
                << "the grid leaves row" << cursorIndex << "empty for now:" << failureForLog(error);
            m_serverFailed = true;
        }
        m_connectionBusy = error.kind() == Kind::Busy;
    }
    // Every move lands on the next row that still exists: the ones skipped
    // were at this position and have left the cursor.
    const auto gone = std::int64_t(cursor.rowsLeft() - leftBefore);
    if (gone > 0) {
        noteRemoved(cursorIndex, gone);
        return false;
    }
    return cursor.hasCurrentRow() && cursor.absolutePosition() == cursorIndex;
}

void BrowserModel::noteRemoved(std::int64_t cursorIndex, std::int64_t count) const {
    for (std::int64_t i = 0; i < count; ++i) {
        const int row = rowAt(cursorIndex);
        if (row >= m_rows)
            break;
        m_removed.insert(std::lower_bound(m_removed.begin(), m_removed.end(), row), row);
    }
    if (!m_removalQueued) {
        m_removalQueued = true;
        auto* self = const_cast<BrowserModel*>(this);
        QTimer::singleShot(0, self, [self] { self->removeNotedRows(); });
    }
}

bool BrowserModel::isRemoved(int row) const {
    return std::binary_search(m_removed.begin(), m_removed.end(), row);
}

// The grid's rows still hold the rows found deleted; the cursor does not.
std::int64_t BrowserModel::cursorIndexOf(int row) const {
    const auto below = std::lower_bound(m_removed.begin(), m_removed.end(), row);
    return row - (below - m_removed.begin());
}

// The grid row that shows a cursor position: the cursorIndex-th row not found deleted.
int BrowserModel::rowAt(std::int64_t cursorIndex) const {
    std::int64_t row = cursorIndex;
    for (int removed : m_removed) {
        if (removed > row)
            break;
        ++row;
    }
    return int(row);
}

void BrowserModel::removeNotedRows() {
    if (m_loading) {
        // Not while a page is read: that read lands the cursor on its rows.
        QTimer::singleShot(0, this, [this] { removeNotedRows(); });
        return;
    }
    m_removalQueued = false;
    if (m_removed.empty())
        return;
    ++m_generation;
    // The pages hold rows by their places, which are about to change.
    m_pages.clear();
    m_pageUse.clear();
    for (auto removed = m_removed.rbegin(); removed != m_removed.rend(); ++removed) {
        --m_rows;
        if (m_currentRow > *removed)
            --m_currentRow;
        else if (m_currentRow == *removed)
            m_currentRow = std::min(*removed, m_rows - 1);
        if (m_top > *removed)
            --m_top;
    }
    m_removed.clear();
    m_top = std::clamp(m_top, 0, std::max(m_rows - 1, 0));
    windowChanged();
    if (m_currentRow >= 0)
        landOn(cursorIndexOf(m_currentRow));
    if (m_windowRows > 0) {
        emit dataChanged(index(0, 0), index(m_windowRows - 1, kColumns - 1), {Qt::DisplayRole});
        emit headerDataChanged(Qt::Vertical, 0, m_windowRows - 1);
    }
    emit rowsChanged();
    // Skipping the rows may have had the cursor read more keys.
    keysRead();
}

} // namespace vantrel::forms
