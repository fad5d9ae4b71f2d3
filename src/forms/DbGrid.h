#pragma once

#include <QTableView>

namespace vantrel::forms {

class BrowserModel;

// A read-only grid over a BrowserModel: a header row, record selectors down
// the left edge with a mark on the current row, scroll bars as needed, arrow
// keys that move the current cell, rows the analyst can make taller or
// shorter. Nothing typed, pasted or deleted reaches the rows, and there is no
// row for adding one. Moving the current cell moves the model's cursor.
class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);

    void setBrowserModel(BrowserModel* model);
    BrowserModel* browserModel() const { return m_model; }

    // Shows again what the cursor holds now, without reopening it.
    void refresh();

protected:
    void keyboardSearch(const QString& search) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void fitColumnsToFirstRows();

    BrowserModel* m_model = nullptr;
};

} // namespace vantrel::forms
