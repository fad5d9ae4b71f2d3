#pragma once

#include <QTableView>

namespace vantrel::forms {

class BrowserModel;

// A read-only grid over a BrowserModel: a header row, record selectors down
// the left edge with a mark on the current row, scroll bars as needed, arrow
// keys that move the current cell, rows the analyst can make taller or
// shorter (all of them at once). Nothing typed, pasted or deleted reaches the
// rows, and there is no row for adding one. Moving the current cell moves the
// model's cursor.
//
// The view itself holds only the rows it has room for, a window onto the
// model's rows (BrowserModel::setWindow()); its vertical scroll bar counts the
// model's rows, one step a row, and moves the window. So the grid costs the
// same for ten rows as for ten million. Rows are counted from the table's
// first row in this class's own functions (currentRow(), topRow()), and from
// the window's first in the QTableView functions (currentIndex(), indexAt()).
class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);

    void setBrowserModel(BrowserModel* model);
    BrowserModel* browserModel() const { return m_model; }

    // Shows again what the cursor holds now, without reopening it.
    void refresh();

    // The current row and the first row on show; -1 without a current row.
    int currentRow() const;
    int topRow() const;
    // Rows the grid shows whole.
    int wholeRowsShown() const;

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

signals:
    // Enter on the current row, or a double-click on a row: the analyst asks for that analysis.
    void rowChosen(int row);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyboardSearch(const QString& search) override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

private:
    void fitColumnsToFirstRows();
    void layoutWindow();
    void showFrom(int top);
    void showRow(int row, ScrollHint hint);
    void updateScrollBar();
    void showCurrentCell();
    void rowHeightChanged(int newSize);

    BrowserModel* m_model = nullptr;
    int m_currentColumn = 0;
    // Set while the grid itself changes what Qt would otherwise answer.
    bool m_settingScrollBar = false;
    bool m_showingCurrent = false;
    bool m_layingOut = false;
    bool m_resizingRows = false;
};

} // namespace vantrel::forms
