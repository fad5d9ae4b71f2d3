#pragma once

#include "RecordCommands.h"
#include "data/timing/TimingStore.h"
#include "model/timing/Figures.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace vantrel::platform {
class Platform;
}

namespace vantrel::forms {

class DatabaseSession;
class StrainControls;
class SuggestionRunner;

namespace timing {
class FrmTiming;
struct StudyHome;
} // namespace timing

// Jobs > Time from Video...: the timing window, at most one, whose figures
// fill the analysis shown as if the analyst typed them.
class TimeFromVideo : public QObject {
    Q_OBJECT
public:
    // Asks session for the analysis shown, and keeps another database from
    // being opened while the window has marks the analyst keeps.
    TimeFromVideo(platform::Platform& platform, const StrainControls& controls,
                  DatabaseSession& session, QWidget* owner);

    // What makes the window's suggestion runner; none leaves it without one.
    void setRunnerFactory(std::function<SuggestionRunner*()> factory) {
        m_runnerFactory = std::move(factory);
    }

    // The window, made or brought forward, with "Use for this analysis".
    timing::FrmTiming* show();
    // The same, with "Use for this sub-task" handing the figures to use, and
    // the studies and stills kept beside the sub-task home names.
    timing::FrmTiming* showForSubtask(std::function<void(double, double)> use,
                                      std::function<timing::StudyHome()> home = {});
    timing::FrmTiming* window() const;
    // Settles the window's unsaved marks and closes it; false when the
    // analyst keeps them and it stays.
    bool release();

    // Types a hand's observed time, exertion time and exertions into the
    // analysis' fields, asking first when they hold other values. False when
    // nothing was typed.
    bool useForAnalysis(const model::timing::HandFigures& figures);

    // The timing window's marks not saved, for the system's end of the run.
    std::optional<QJsonObject> keptTiming() const;
    // Marks kept at an earlier end of the run, offered back: Yes shows them in
    // the timing window (offered only where a study can be stored).
    RecordCommands::Offer offerKept(const QJsonObject& timing);

    // The analysis shown changed, or stopped or started being new.
    void refreshHome();

    // Where a study of the analysis shown is kept: its uniqueid in the
    // database of the main window (none for an analysis not saved yet).
    timing::StudyHome analysisHome() const;

private:
    timing::FrmTiming* make();
    timing::StudyHome homeOf(data::timing::Link link) const;

    platform::Platform& m_platform;
    const StrainControls& m_controls;
    DatabaseSession& m_session;
    QWidget* m_owner;
    QPointer<timing::FrmTiming> m_window;
    std::function<SuggestionRunner*()> m_runnerFactory;
    std::function<void(double, double)> m_subtask;
    std::function<timing::StudyHome()> m_subtaskHome;
};

} // namespace vantrel::forms
