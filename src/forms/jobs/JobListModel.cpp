/*
 * Feeds a Qt table view with job summaries, reading them from the store page by page. A reload
 * starts after id 0 and fetchMore after the id of the last row held; both go through readPage,
 * which also sets the flag canFetchMore answers from. Rows change only between the begin and end
 * calls Qt requires, so views stay in step with them.
 */
#include "JobListModel.h"

#include "forms/shared/ErrorText.h"

namespace vantrel::forms::jobs {

JobListModel::JobListModel(data::jobs::JobStore& store, std::function<void(const QString&)> failed,
                           QObject* parent)
    : QAbstractTableModel(parent), m_store(store), m_failed(std::move(failed)) {
}

std::vector<data::jobs::JobSummary> JobListModel::readPage(std::int64_t after) {
    try {
        auto page = m_store.readJobSummaries(m_filter, after, kPage);
        // A short page is the last one. With exactly 200 jobs the first page is full, so one more
        // read follows, comes back empty and ends the list.
        m_atEnd = page.size() < kPage;
        return page;
    } catch (const data::DatabaseError& e) {
        // Not asked again for more until the next reload.
        m_atEnd = true;
        if (m_failed)
            m_failed(errorText(e));
        return {};
    }
}

void JobListModel::setFilter(const QString& filter) {
    m_filter = filter.toStdString();
    reload();
}

void JobListModel::reload() {
    beginResetModel();
    m_rows.clear();
    // clear() alone keeps the memory of a long list that had been scrolled through.
    m_rows.shrink_to_fit();
    m_atEnd = false;
    m_rows = readPage(0);
    endResetModel();
}

int JobListModel::rowOf(std::int64_t id) const {
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        if (m_rows[row].id == id)
            return int(row);
    return -1;
}

// Gives 0 for a row outside those read so far.
std::int64_t JobListModel::idAt(int row) const {
    return row >= 0 && row < int(m_rows.size()) ? m_rows[std::size_t(row)].id : 0;
}

int JobListModel::rowCount(const QModelIndex& parent) const {
    // A table has no rows below a row, so a valid parent has none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int JobListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant JobListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const data::jobs::JobSummary& job = m_rows[std::size_t(index.row())];
    // The id is given for each column, so a caller need not know which cell was chosen.
    if (role == Qt::UserRole)
        return qlonglong(job.id);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case Department:
        return QString::fromStdString(job.department);
    case Job:
        return QString::fromStdString(job.title);
    case Date:
        return QString::fromStdString(job.date);
    case Analyst:
        return QString::fromStdString(job.analyst);
    default:
        return {};
    }
}

QVariant JobListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Department:
        return tr("Department");
    case Job:
        return tr("Job");
    case Date:
        return tr("Date");
    case Analyst:
        return tr("Analyst");
    default:
        return {};
    }
}

bool JobListModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !m_atEnd;
}

void JobListModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || m_atEnd)
        return;
    // Read before the insertion is announced, because the number of new rows must be known first.
    auto page = readPage(m_rows.empty() ? 0 : m_rows.back().id);
    if (page.empty())
        return;
    // The last row is included: 200 rows held and 50 read announce 200 to 249. An empty page would
    // make the range run backwards, hence the return above.
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + page.size()) - 1);
    m_rows.insert(m_rows.end(), std::make_move_iterator(page.begin()),
                  std::make_move_iterator(page.end()));
    endInsertRows();
}

} // namespace vantrel::forms::jobs
