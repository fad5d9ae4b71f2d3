#include "BrowserDataControl.h"

#include "data/Cursor.h"
#include "data/Database.h"
#include "data/DatabaseError.h"

namespace vantrel::forms {

BrowserDataControl::BrowserDataControl(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Data1"));
    hide();
}

// The cursor must go before the connection it reads through.
BrowserDataControl::~BrowserDataControl() {
    m_cursor.reset();
    m_database.reset();
}

QString BrowserDataControl::openDatabase(const QString& file) {
    try {
        // The grid only reads, so a read-only file shows as well as any.
        auto database = data::Database::open(file.toStdString(), data::kDefaultBusyTimeout,
                                             data::Database::Access::ReadIfNotWritable);
        auto cursor = std::make_unique<data::Cursor>(*database);
        cursor->moveLast();
        cursor->moveFirst();
        m_database = std::move(database);
        m_cursor = std::move(cursor);
    } catch (const data::DatabaseError& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

} // namespace vantrel::forms
