#pragma once

#include "access/JetValue.h"

#include <vector>

namespace vantrel::access {

// The rows of one table, read from first to last once.
class TableReader {
public:
    virtual ~TableReader() = default;

    virtual const std::vector<JetColumn>& columns() const = 0;
    // Fills row with the next row's fields, one per column; false after the last.
    // Throws AccessError when the file cannot be read.
    virtual bool next(JetRow& row) = 0;
};

} // namespace vantrel::access
