#pragma once

#include "RecordCommands.h"
#include "forms/jobs/KeptJob.h"

#include <QJsonObject>
#include <QString>

#include <vector>

namespace vantrel::forms {

// Forms and jobs that the system ended the run on (a logout, SIGTERM,
// SIGHUP) and that could not be stored without asking the analyst: one small
// JSON file each, in a folder of the user's, until the next start has
// offered it. What the analyst typed is nobody else's: the folder is the
// user's alone (0700) and so is each file (0600).
class RecoveryFile {
public:
    // A kept form is a few kilobytes, a job of thousands of sub-tasks a few
    // megabytes: a larger file is not one of these and is not read.
    static constexpr qint64 kLargest = qint64(16) * 1024 * 1024;

    // The user's folder for them.
    static QString defaultFolder();

    // Writes a new file for the form or job on database; false when it could not.
    static bool save(const QString& folder, const QString& database,
                     const RecordCommands::KeptForm& kept);
    static bool save(const QString& folder, const QString& database, const jobs::KeptJob& kept);
    // The timing window's marks, as its own JSON.
    static bool saveTiming(const QString& folder, const QString& database,
                           const QJsonObject& timing);

    struct Kept {
        enum class Kind { Form, Job, Timing };
        QString file;
        Kind kind = Kind::Form;
        RecordCommands::KeptForm form;
        jobs::KeptJob job;
        QJsonObject timing;
    };
    // A file in the folder that is not read, and why; it is left as it is.
    struct Unreadable {
        enum class Why {
            SymbolicLink,
            NotRegular,
            OtherOwner,
            TooLarge,
            CannotOpen,
            NotKept,
            NotAFolder, // the folder itself
        };
        QString file;
        Why why = Why::CannotOpen;
        QString problem; // CannotOpen: the system's word
    };
    struct Reading {
        std::vector<Kept> kept;
        std::vector<Unreadable> unreadable;
    };
    // The forms and jobs kept for database, oldest first, and the files that
    // cannot be read safely. The folder and every file of the user's in it
    // are made the user's alone first, whatever wrote them.
    static Reading forDatabase(const QString& folder, const QString& database);

private:
    static Reading readFor(const QString& folder, const QString& database);
};

} // namespace vantrel::forms
