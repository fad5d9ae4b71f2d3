#include "KeyReader.h"

#include "data/Cursor.h"
#include "data/DatabaseError.h"
#include "forms/shared/Log.h"

#include <chrono>

namespace vantrel::forms {

namespace {

// Keys per read, and how long one step may read before the events get their turn.
constexpr std::size_t kKeysPerRead = 8192;
constexpr std::chrono::milliseconds kStepTime{12};
constexpr std::chrono::milliseconds kBusyPause{200};

} // namespace

KeyReader::KeyReader(data::Cursor& cursor, QObject* parent) : QObject(parent), m_cursor(cursor) {
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &KeyReader::step);
    if (!m_cursor.keysComplete())
        m_timer.start();
}

bool KeyReader::finished() const {
    return !m_timer.isActive();
}

void KeyReader::step() {
    const auto started = std::chrono::steady_clock::now();
    const std::int64_t before = m_cursor.knownRowCount();
    m_timer.setInterval(0);
    try {
        while (!m_cursor.readKeys(kKeysPerRead)) {
            if (std::chrono::steady_clock::now() - started >= kStepTime)
                break;
        }
    } catch (const data::DatabaseError& error) {
        // Busy: the connection is answering another read of this window (one
        // that waits for the server lets events in), or another program
        // holds the file for a moment; the keys are read a little later.
        if (error.kind() == data::DatabaseError::Kind::Busy) {
            qCDebug(lcForms).noquote()
                << "reading the analyses' keys again in a moment:" << failureForLog(error);
            m_timer.setInterval(kBusyPause);
        } else {
            qCDebug(lcForms).noquote()
                << "reading the analyses' keys stopped:" << failureForLog(error);
            m_timer.stop();
        }
    }
    if (m_cursor.keysComplete())
        m_timer.stop();
    if (m_cursor.knownRowCount() != before)
        emit keysRead();
}

} // namespace vantrel::forms
