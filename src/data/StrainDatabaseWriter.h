#pragma once

#include "model/Columns.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vantrel::data {

namespace sqlite {
class Connection;
}

// A new Strain.mdb filled with analyses that come from elsewhere (an old
// Access file, another database), each with the uniqueid it had there. The
// rows go into a file without a name in the target's folder (an OutputFile),
// which takes the target's name only when publish() has run, complete; a
// writer destroyed before that, or a run killed, leaves nothing behind, and
// nothing that was there is removed. Failures are DatabaseErrors.
class StrainDatabaseWriter {
public:
    using Row = std::array<std::optional<std::string>, model::kColumnCount>;

    // tableSql makes table Strain; empty: as every new Strain.mdb has it.
    explicit StrainDatabaseWriter(const std::filesystem::path& target,
                                  const std::string& tableSql = {});
    ~StrainDatabaseWriter();
    StrainDatabaseWriter(const StrainDatabaseWriter&) = delete;
    StrainDatabaseWriter& operator=(const StrainDatabaseWriter&) = delete;

    // One analysis; its uniqueid comes from the argument, not from row.
    void append(std::int64_t uniqueid, const Row& row);

    // The new file, inside its one transaction, for rows written otherwise
    // than by append() (copied value by value).
    sqlite::Connection& connection();

    // Commits the rows and gives the file the target's name. An existing
    // target is left alone (AlreadyExists) unless replaceExisting, when the
    // new file takes its name in one step.
    void publish(bool replaceExisting);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace vantrel::data
