#pragma once

#include "model/Columns.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vantrel::data {

// A new Strain.mdb filled with analyses that come from elsewhere (an old
// Access file), each with the uniqueid it had there. The rows go in one
// transaction into "<target>.converting" beside the target; the target
// appears only when publish() has run, complete. A writer destroyed before
// that removes its file, and one killed leaves only that file, which the
// next writer for the same target removes first. Failures are DatabaseErrors.
class StrainDatabaseWriter {
public:
    using Row = std::array<std::optional<std::string>, model::kColumnCount>;

    explicit StrainDatabaseWriter(const std::filesystem::path& target);
    ~StrainDatabaseWriter();
    StrainDatabaseWriter(const StrainDatabaseWriter&) = delete;
    StrainDatabaseWriter& operator=(const StrainDatabaseWriter&) = delete;

    // The file written until publish().
    const std::filesystem::path& workFile() const noexcept;

    // One analysis; its uniqueid comes from the argument, not from row.
    void append(std::int64_t uniqueid, const Row& row);

    // Commits the rows and gives the file the target's name. An existing
    // target is left alone (AlreadyExists) unless replaceExisting, when the
    // new file takes its name in one step.
    void publish(bool replaceExisting);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace vantrel::data
