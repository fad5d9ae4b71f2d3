#pragma once

#include "data/Text.h"
#include "model/Columns.h"

#include <bitset>
#include <string>

namespace vantrel::data {

// What a store says of a table Strain without some of its columns: "lacks the
// column X in table Strain." or "lacks the columns X, Y in table Strain."
inline Text missingColumnsText(const std::bitset<model::kColumnCount>& present) {
    std::string missing;
    std::size_t count = 0;
    for (std::size_t i = 0; i < model::kColumnCount; ++i) {
        if (present.test(i))
            continue;
        missing += count++ == 0 ? "" : ", ";
        missing += model::columnNames()[i];
    }
    if (count == 1)
        return {VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                       "lacks the column %1 in table Strain."),
                {missing}};
    return {VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                   "lacks the columns %1 in table Strain."),
            {missing}};
}

} // namespace vantrel::data
