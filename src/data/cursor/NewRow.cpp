/*
 * Keeps the values of one pending row with a bitset of the columns given one, plus a snapshot of
 * both when a send could not be confirmed. unsettledStored() and changedSinceSent() dereference
 * that snapshot, so sentUnconfirmed() must have come first.
 */
#include "data/cursor/NewRow.h"

namespace vantrel::data::cursor {

void NewRow::start() {
    m_values = Cursor::Row{};
    m_set.reset();
    m_unsettled.reset();
    m_adding = true;
}

void NewRow::end() noexcept {
    m_adding = false;
    m_set.reset();
    m_unsettled.reset();
}

std::vector<model::Column> NewRow::columnsSet() const {
    std::vector<model::Column> columns;
    for (std::size_t i = 0; i < m_set.size(); ++i) {
        if (m_set.test(i))
            columns.push_back(static_cast<model::Column>(i));
    }
    return columns;
}

void NewRow::stored(std::int64_t key) noexcept {
    m_lastStored = key;
    end();
}

void NewRow::sentUnconfirmed(std::int64_t key) {
    m_unsettled = Unsettled{key, m_values, m_set, {}};
}

bool NewRow::unsettledStored(const std::function<bool()>& ask) {
    // The answer is kept, so later calls do not ask again; if ask() throws, nothing is kept and
    // the next call asks anew.
    if (!m_unsettled->stored)
        m_unsettled->stored = ask();
    if (!*m_unsettled->stored) {
        m_unsettled.reset();
        return false;
    }
    return true;
}

std::vector<model::Column> NewRow::changedSinceSent(StoredRow& sent) const {
    const Unsettled& last = *m_unsettled;
    std::vector<model::Column> later;
    for (std::size_t i = 0; i < m_set.size(); ++i) {
        const bool wasSent = last.sentSet.test(i);
        // A column sent as 5 and now 7 is listed; one sent and left at 5 is not, though `sent`
        // still receives its text.
        if (m_set.test(i) && (!wasSent || m_values[i] != last.sent[i]))
            later.push_back(static_cast<model::Column>(i));
        if (wasSent && last.sent[i]) {
            sent[i].type = StoredValue::Type::Text;
            sent[i].bytes = *last.sent[i];
        }
    }
    return later;
}

} // namespace vantrel::data::cursor
