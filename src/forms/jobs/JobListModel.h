#pragma once

#include "data/jobs/JobStore.h"

#include <QAbstractTableModel>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace vantrel::forms::jobs {

// The stored jobs as the list shows them (department, job, date, analyst),
// in the order they were stored, read a page at a time as the list scrolls
// down: however many jobs the file holds, only the pages looked at are read
// and kept. A filter is applied by the store, a page at a time as well.
class JobListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum ColumnIndex { Department, Job, Date, Analyst, ColumnCount };
    // Read at once, and then with every fetchMore: a few screens of rows.
    static constexpr std::size_t kPage = 200;

    // `failed` is told when the store cannot be read; the rows read so far stay.
    JobListModel(data::jobs::JobStore& store, std::function<void(const QString&)> failed,
                 QObject* parent = nullptr);

    // Rows matching `filter` from the first page again.
    void setFilter(const QString& filter);
    // The first page again, as stored now.
    void reload();
    // The row of the job among those read so far, or -1.
    int rowOf(std::int64_t id) const;
    std::int64_t idAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    std::vector<data::jobs::JobSummary> readPage(std::int64_t after);

    data::jobs::JobStore& m_store;
    std::function<void(const QString&)> m_failed;
    std::string m_filter;
    std::vector<data::jobs::JobSummary> m_rows;
    bool m_atEnd = false;
};

} // namespace vantrel::forms::jobs
