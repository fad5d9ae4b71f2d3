#pragma once

#include "data/Text.h"

namespace vantrel::access {

// A failure to read an Access file or to bring its analyses over. The text
// names the file and the problem; the kind tells the cases apart.
class AccessError : public data::TextError {
public:
    enum class Kind {
        NotAccess,      // not an Access (Jet) database at all
        Unreadable,     // an Access file that cannot be read: damaged or encrypted
        NoSuchTable,    // the table asked for is not there (table Strain for an import)
        MissingColumns, // table Strain lacks some of the 24 columns
        BadValue,       // a value that cannot be brought over (a uniqueid that is no number)
        Target,         // the new database cannot be written
    };

    AccessError(Kind kind, data::Text text) : data::TextError(std::move(text)), m_kind(kind) {}
    // Words no translation touches.
    AccessError(Kind kind, const std::string& words) : AccessError(kind, data::Text(words)) {}

    Kind kind() const noexcept { return m_kind; }

private:
    Kind m_kind;
};

} // namespace vantrel::access
