#include "data/cursor/KeysAndPlace.h"

#include "data/DatabaseError.h"

#include <algorithm>

namespace vantrel::data::cursor {

namespace {

// Keys read at once when the cursor opens or a move needs more: a screen of
// rows and then some, far less than a millisecond.
constexpr std::size_t kKeyStep = 1024;
// Keys read at a time when many are needed (MoveLast, a find far ahead).
constexpr std::size_t kKeyBulk = 1 << 16;

} // namespace

void KeysAndPlace::openOnTable() {
    m_versionAtOpen = m_store.othersChangeStamp();
    if (const auto largest = m_store.largestKey())
        m_largestKey = *largest;
    else
        m_keysComplete = true;
}

void KeysAndPlace::startFrom(const KeysAndPlace& other) {
    m_keyset = other.m_keyset.freshCopy();
    m_readThrough = other.m_readThrough;
    m_largestKey = other.m_largestKey;
    m_keysComplete = other.m_keysComplete;
    m_versionAtOpen = m_store.othersChangeStamp();
}

void KeysAndPlace::readKeys(std::size_t count, std::int64_t upTo) {
    if (m_keysComplete || m_readThrough >= upTo)
        return;
    upTo = std::min(upTo, m_largestKey);
    const std::size_t read = m_store.readKeys(m_readThrough, upTo, count, [this](std::int64_t key) {
        m_readThrough = key;
        m_keyset.load(key);
    });
    if (read < count) {
        m_readThrough = upTo;
        m_keysComplete = upTo >= m_largestKey;
    }
}

bool KeysAndPlace::readThroughIndex(std::size_t at) {
    while (!m_keysComplete && m_keyset.size() <= at)
        readKeys(std::max(kKeyStep, at + 1 - m_keyset.size()), m_largestKey);
    return at < m_keyset.size();
}

void KeysAndPlace::readThroughKey(std::int64_t key) {
    while (!m_keysComplete && m_readThrough < key)
        readKeys(kKeyBulk, key);
}

void KeysAndPlace::readAllKeys() {
    while (!m_keysComplete)
        readKeys(kKeyBulk, m_largestKey);
}

bool KeysAndPlace::remove(std::size_t at) {
    bool current = false;
    if (m_place == Place::OnRow && at == m_index) {
        m_deletedKey = m_keyset.at(at);
        m_place = Place::OnDeletedPlace;
        current = true;
    } else if ((m_place == Place::OnRow || m_place == Place::OnDeletedPlace) && at < m_index) {
        --m_index;
    }
    m_keyset.erase(at);
    ++m_changes;
    ++m_rowsLeft;
    // An empty keyset means an empty cursor (BOF and EOF), so the next
    // keys are read, when there are any; a failure here waits for the next move.
    if (m_keyset.empty() && !m_keysComplete) {
        try {
            readThroughIndex(0);
        } catch (const DatabaseError&) {
        }
    }
    return current;
}

bool KeysAndPlace::addStored(std::int64_t key, std::optional<std::int64_t> largest) {
    bool currentLeft = false;
    if (!m_keyset.empty() && key <= m_keyset.back() && largest && *largest > key) {
        // The table's largest key is taken, so the store chose a free one
        // below it: the row goes to its place in key order. A row of the
        // cursor that had the key is gone.
        if (const auto at = m_keyset.indexOf(key))
            currentLeft = remove(*at);
        const std::size_t at = m_keyset.insert(key);
        if ((m_place == Place::OnRow || m_place == Place::OnDeletedPlace) && at <= m_index)
            ++m_index;
    } else {
        // Keys at the end that are not below the new one belong to rows
        // that are gone: the store gave the new row a key above every
        // existing one, reusing theirs.
        while (!m_keyset.empty() && m_keyset.back() >= key)
            currentLeft = remove(m_keyset.size() - 1) || currentLeft;
        m_keyset.append(key);
    }
    ++m_changes;
    return currentLeft;
}

} // namespace vantrel::data::cursor
