#pragma once

#include "KeptJob.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <optional>

namespace vantrel::model {
class AnalysisFields;
}
namespace vantrel::platform {
class Platform;
}

namespace vantrel::forms {
class MainDatabase;
}

namespace vantrel::forms::jobs {

class FrmJobs;

// The action level an organisation sets in the analyst's settings file
// (action_level=12.5); the default when the file or the line is missing or
// holds no number above 0.
double actionLevelSetting(const QString& settingsFile);

// Opens the window of the Revised Strain Index over the main window's
// database, one at a time: again brings the open one forward.
class JobsLauncher : public QObject {
    Q_OBJECT
public:
    // session: the main window's database, asked at each opening where it is.
    JobsLauncher(platform::Platform& platform, MainDatabase& session, QString settingsFile,
                 QWidget* owner);

    // The window with the stored jobs; nothing when the database cannot hold them.
    FrmJobs* show(bool readOnly);
    // A new job started from the 1995 analysis shown (its uniqueid in the
    // field's text), linked to it.
    FrmJobs* rate(const model::AnalysisFields& analysis, bool readOnly);

    FrmJobs* window() const;

    // Before the main window opens another database: an open window settles
    // its unsaved job (the analyst may keep it) and closes. False when it
    // stays; the next window opens the database open then.
    bool release();
    // The name of the job in the open window when it has changes not saved.
    std::optional<QString> unsavedJob() const;
    // Saves that job; false (told why, the window in front): it is not saved.
    bool saveUnsaved();
    // That job as it is kept for a later run.
    std::optional<KeptJob> keptJob() const;
    // Puts a job kept so into the window, opened when needed, after its own
    // unsaved job is settled; false when it is not there.
    bool restore(const KeptJob& kept, bool readOnly);

signals:
    // A new window was made (each run of the window is a new one).
    void windowMade(vantrel::forms::jobs::FrmJobs* window);

private:
    platform::Platform& m_platform;
    MainDatabase& m_session;
    QString m_settingsFile;
    QWidget* m_owner;
    QPointer<FrmJobs> m_window;
};

} // namespace vantrel::forms::jobs
