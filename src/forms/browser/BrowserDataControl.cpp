#include "BrowserDataControl.h"

#include "forms/shared/ErrorText.h"
#include "forms/shared/KeyReader.h"
#include "forms/shared/TeamPassword.h"

#include "data/Cursor.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "platform/AppFiles.h"

namespace vantrel::forms {

BrowserDataControl::BrowserDataControl(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("Data1"));
}

// The cursor must go before the connection it reads through.
BrowserDataControl::~BrowserDataControl() {
    delete m_reader;
    m_cursor.reset();
    m_database.reset();
}

QString BrowserDataControl::openDatabase(const QString& file, data::Cursor* keysFrom,
                                         data::WaitHook waiting) {
    try {
        // The grid only reads, so a read-only file shows as well as any.
        // A team database's password, when the server wants one, is the
        // one the main window logged in with.
        auto database =
            data::Database::open(platform::nativePath(file), data::kDefaultBusyTimeout,
                                 data::Database::Access::ReadIfNotWritable,
                                 teamPasswordPrompt(nullptr, nullptr), std::move(waiting));
        auto cursor = keysFrom ? std::make_unique<data::Cursor>(*database, *keysFrom)
                               : std::make_unique<data::Cursor>(*database);
        m_database = std::move(database);
        m_cursor = std::move(cursor);
        m_reader = new KeyReader(*m_cursor, this);
    } catch (const data::DatabaseError& error) {
        return errorText(error);
    }
    return {};
}

} // namespace vantrel::forms
