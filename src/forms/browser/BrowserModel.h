#pragma once

#include <QAbstractTableModel>
#include <QIcon>

#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

namespace vantrel::data {
class Cursor;
}

namespace vantrel::forms {

// The browser grid's rows, read lazily through the browser's own cursor: only
// the pages of rows the grid paints are read (a jump to the page's first row,
// then moves to the next one), a bounded number of pages is kept, and after
// each page the cursor goes back to the grid's current row. Nothing is ever
// written through the cursor.
//
// The grid has as many rows as the cursor knows keys of (rows()): when the
// cursor reads more (keysRead()), rows are added at the end. A view sees only
// a window of them, the rows it has room for (setWindow()), so that nothing in
// the view costs memory or time per row of the table; rows(), text() and
// currentRow() count from the table's first row, the Qt model's rows from
// the window's first.
//
// A row that another window deleted after the cursor opened is found when
// the grid reads it: it shows empty for a moment and then leaves the grid
// (the rows below move up), as the cursor itself skips it.
class BrowserModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kPageRows = 64;
    static constexpr std::size_t kMaxPages = 64;

    explicit BrowserModel(QObject* parent = nullptr);
    ~BrowserModel() override;

    // Shows the rows of an open cursor, positioned anywhere; nullptr shows none.
    // The cursor must outlive the model, or be replaced first.
    void setCursor(data::Cursor* cursor);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Every row of the grid, not only those of the window.
    int rows() const { return m_rows; }
    // The text of a cell of any row, as the grid shows it.
    QString text(int row, int column) const;

    // The rows the Qt model shows: count rows from top on (fewer at the end).
    void setWindow(int top, int count);
    int windowTop() const { return m_top; }

    // The grid's current row moved: the cursor follows it; -1 for none.
    void setCurrentRow(int row);
    int currentRow() const { return m_currentRow; }

    // Drops the rows read so far, so that the grid shows what the cursor
    // reads now; the cursor is neither reopened nor requeried.
    void refresh();

    // The cursor has read more keys: their rows join the grid.
    void keysRead();
    // Reads every key the cursor has not read yet, so that the grid has all rows.
    void readAllKeys();

    // Rows read from the cursor since the model was made (for measurements).
    std::int64_t rowsRead() const { return m_rowsRead; }

    // True while the view asks for cells, mostly as it paints: a read then
    // must not let other events in, so a slow server is not told about.
    bool readingForView() const { return m_forView > 0; }

signals:
    // rows() changed: keys were read, or rows found deleted left the grid.
    void rowsChanged();

private:
    struct Page {
        std::vector<QString> cells; // row by row, one text per grid column
        bool complete = true;       // false when the server failed part-way
    };

    static inline const Page kNotYetRead{{}, false};

    const Page& page(int pageIndex) const;
    void loadPage(int pageIndex, Page& into) const;
    enum class Read { IfMoved, Again };
    bool landOn(std::int64_t cursorIndex, Read read = Read::IfMoved) const;
    void readWindow();
    void repaintWindowLater() const;
    void noteRemoved(std::int64_t cursorIndex, std::int64_t count) const;
    bool isRemoved(int row) const;
    std::int64_t cursorIndexOf(int row) const;
    int rowAt(std::int64_t cursorIndex) const;
    void removeNotedRows();
    int windowRows() const;
    void windowChanged();

    data::Cursor* m_cursor = nullptr;
    int m_rows = 0;
    int m_top = 0;
    int m_windowSize = 0;
    int m_windowRows = 0; // what rowCount() told the view
    int m_currentRow = -1;
    QIcon m_marker;

    // What is read lazily inside data() lives in mutable members; the rows
    // found deleted leave the grid later, since data() may not change its shape.
    mutable std::unordered_map<int, Page> m_pages;
    mutable std::list<int> m_pageUse;   // most recently used first
    mutable std::vector<int> m_removed; // rows found deleted, ascending, still in the grid
    mutable bool m_removalQueued = false;
    mutable std::int64_t m_rowsRead = 0;
    // A read of a team database may let events in while it waits (to paint,
    // to offer Cancel); a page asked for meanwhile is not read on top of it.
    mutable int m_forView = 0;
    mutable bool m_loading = false;
    mutable bool m_serverFailed = false;
    mutable bool m_connectionBusy = false;
    mutable bool m_viewReadsHeld = false;
    mutable bool m_repaintQueued = false;
    // Changes whenever the pages kept are dropped.
    std::uint64_t m_generation = 0;
    mutable Page m_unkept; // a page read but not kept, for the caller that asked
};

} // namespace vantrel::forms
