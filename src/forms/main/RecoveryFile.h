#pragma once

#include "RecordCommands.h"

#include <QString>

#include <vector>

namespace vantrel::forms {

// Forms that the system ended the run on (a logout, SIGTERM, SIGHUP) and
// that could not be stored without asking the analyst: one small JSON file
// each, in a folder of the user's, until the next start has offered it.
class RecoveryFile {
public:
    // The user's folder for them.
    static QString defaultFolder();

    // Writes a new file for the form on database; false when it could not.
    static bool save(const QString& folder, const QString& database,
                     const RecordCommands::KeptForm& kept);

    struct Kept {
        QString file;
        RecordCommands::KeptForm form;
    };
    // The forms kept for database, oldest first.
    static std::vector<Kept> forDatabase(const QString& folder, const QString& database);
};

} // namespace vantrel::forms
