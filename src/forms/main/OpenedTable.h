#pragma once

#include "data/Cursor.h"
#include "data/Database.h"

#include <memory>

namespace vantrel::forms {

// A connection to Strain.mdb with a cursor over table Strain, opened ahead
// of the window that will show it. The cursor goes before the connection.
struct OpenedTable {
    std::unique_ptr<data::Database> database;
    std::unique_ptr<data::Cursor> cursor;
};

} // namespace vantrel::forms
