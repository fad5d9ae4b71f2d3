/*
 * Keeps a single timing window beside the main window and carries figures and study homes between
 * it and the analysis shown. make() builds and connects the window when there is none, while
 * show() and showForSubtask() choose what its figures can be used for and where new studies go.
 * The window asks back through homeOf(), and its signals bring figures either to useForAnalysis(),
 * which types them into five fields, or to the function showForSubtask() stored. Before the
 * session switches databases, release() settles and closes the window or refuses the switch.
 * keptTiming() and offerKept() carry unsaved marks from one run to the next as JSON.
 */
#include "TimeFromVideo.h"

#include "DatabaseSession.h"
#include "StrainControls.h"
#include "data/Cursor.h"
#include "data/Database.h"
#include "forms/timing/FrmTiming.h"
#include "forms/timing/StudyKeeper.h"
#include "forms/timing/SuggestionRunner.h"
#include "model/Columns.h"
#include "platform/Platform.h"

#include <QFileInfo>
#include <QLineEdit>

#include <cmath>

namespace vantrel::forms {

namespace {

// Seconds as the fields take them: "." and at most three decimals, no zeros after.
QString secondsText(double seconds) {
    // The three fixed decimals put a point in the text, so the loop below stops there and leaves
    // the zeros of a whole number alone: 120 becomes "120.000", then "120.", then "120".
    QString text = QString::number(seconds, 'f', 3);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// Minutes and seconds of a time, rounded to the millisecond first.
std::pair<QString, QString> minutesAndSeconds(double seconds) {
    // Splitting whole milliseconds lets a rounding up carry into the minutes: 119.9996 s is 120000
    // ms, giving "2" and "0", where splitting first would give 1 minute and "60".
    const auto ms = static_cast<long long>(std::llround(seconds * 1000));
    return {QString::number(ms / 60000), secondsText(static_cast<double>(ms % 60000) / 1000)};
}

// As if typed: the field's own undo, changed state and signals follow.
void type(QLineEdit* field, const QString& text) {
    if (field->text() == text)
        return;
    // insert() replaces the selection as an edit that can be undone; setText() would clear the
    // field's undo history and its modified flag.
    field->selectAll();
    field->insert(text);
}

} // namespace

TimeFromVideo::TimeFromVideo(platform::Platform& platform, const StrainControls& controls,
                             DatabaseSession& session, QWidget* owner)
    : QObject(owner), m_platform(platform), m_controls(controls), m_session(session),
      m_owner(owner) {
    // Save Study follows the analysis shown.
    connect(&m_session, &DatabaseSession::rowChanged, this, &TimeFromVideo::refreshHome);
    connect(&m_session, &DatabaseSession::aboutToSwitch, this,
            [this](const QString&, bool* refused) {
                // A refusal already made stands, and the window is then neither settled nor closed
                // for a switch that was turned down.
                if (!*refused && !release())
                    *refused = true;
            });
}

// A study shown belongs to the database it came from: before another one is
// opened, its unsaved marks are settled and the timing window closes, so that
// no later save reaches a study of the same number in the other database.
bool TimeFromVideo::release() {
    if (!m_window)
        return true;
    if (!m_window->settle())
        return false;
    m_window->close();
    return true;
}

void TimeFromVideo::refreshHome() {
    if (m_window)
        m_window->refreshHome();
}

// Gives either an id to keep the study under or a whyNot text for the analyst. The checks go from
// the database down to the row's key, so the text names the first thing that stands in the way.
timing::StudyHome TimeFromVideo::analysisHome() const {
    timing::StudyHome home;
    home.link = data::timing::Link::Analysis;
    data::Database* database = m_session.database();
    const data::Cursor* cursor = m_session.recordset();
    if (!database || !cursor) {
        home.whyNot = tr("No database is open: a timing study cannot be kept.");
        return home;
    }
    // Set before the row is looked at, so a new analysis comes back with a keeper and a reason,
    // but without an id.
    home.keeper = StudyKeeper::beside(database->store());
    if (!home.keeper) {
        home.whyNot = tr("Timing studies cannot be kept in this database.");
        return home;
    }
    if (!cursor->hasCurrentRow() || cursor->isAddingNew()) {
        home.whyNot = tr("This analysis is new and not saved yet: save it first (Save in the "
                         "main window); then its timing study and stills can be kept.");
        return home;
    }
    const std::optional<std::string> key = cursor->field(model::Column::UniqueId);
    if (key && !key->empty())
        home.id = std::stoll(*key);
    else
        home.whyNot = tr("This analysis has no key yet: save it first.");
    return home;
}

// The window calls this through the function given to setStudyHomes(), so the answer follows the
// row that is current when it asks, not the one shown when the window opened.
timing::StudyHome TimeFromVideo::homeOf(data::timing::Link link) const {
    if (link == data::timing::Link::Analysis)
        return analysisHome();
    if (m_subtaskHome)
        return m_subtaskHome();
    timing::StudyHome home;
    home.link = link;
    home.whyNot = tr("The jobs window is closed: open it to keep studies of its sub-tasks.");
    return home;
}

std::optional<QJsonObject> TimeFromVideo::keptTiming() const {
    if (!m_window)
        return std::nullopt;
    const std::optional<timing::KeptTiming> kept = m_window->keptTiming();
    if (!kept)
        return std::nullopt;
    return timing::toJson(*kept);
}

// Unreadable marks are refused before the session is looked at. NotNow is returned without a
// question while no database is open or it is read-only; answering No gives Refused.
RecordCommands::Offer TimeFromVideo::offerKept(const QJsonObject& timing) {
    const std::optional<timing::KeptTiming> kept = timing::keptTimingFromJson(timing);
    if (!kept)
        return RecordCommands::Offer::Refused; // not marks this Vantrel wrote: never offered
    if (!m_session.isOpen() || m_session.isReadOnly())
        return RecordCommands::Offer::NotNow;
    const QString what = kept->stopwatch || kept->video.isEmpty()
                             ? tr("timed with the stopwatch")
                             : tr("of the video %1").arg(QFileInfo(kept->video).fileName());
    if (!m_platform.askYesNo(
            m_owner,
            tr("When Vantrel was last ended by the system (a logout or a stop), the timing "
               "window had marks %1 that were not saved, so they were kept as they were.\n\n"
               "Show them in the timing window now, to check and keep with Save Study? No "
               "deletes the kept marks.")
                .arg(what),
            platform::Icon::Question, platform::Answer::Yes))
        return RecordCommands::Offer::Refused;
    show()->restoreKept(*kept);
    return RecordCommands::Offer::Taken;
}

timing::FrmTiming* TimeFromVideo::window() const {
    return m_window;
}

// The window deletes itself on close and m_window is a QPointer, so it reads as null once the
// window is gone and the next call builds and connects a new one.
timing::FrmTiming* TimeFromVideo::make() {
    if (!m_window) {
        m_window = new timing::FrmTiming(m_platform, m_runnerFactory ? m_runnerFactory() : nullptr,
                                         m_owner);
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        m_window->setStudyHomes(data::timing::Link::Analysis,
                                [this](data::timing::Link link) { return homeOf(link); });
        connect(m_window, &timing::FrmTiming::useForAnalysis, this,
                [this](const model::timing::HandFigures& figures) { useForAnalysis(figures); });
        connect(m_window, &timing::FrmTiming::useForSubtask, this,
                [this](const model::timing::HandFigures& figures) {
                    // m_subtask is read when the signal arrives, so a later showForSubtask()
                    // redirects the figures without a new connection.
                    if (!m_subtask)
                        return;
                    if (!figures.effortsPerMinute || !figures.meanSecondsPerExertion) {
                        m_platform.inform(m_window, tr("There are no exertions to use yet."),
                                          platform::Icon::Exclamation);
                        return;
                    }
                    m_subtask(*figures.effortsPerMinute, *figures.meanSecondsPerExertion);
                });
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    return m_window;
}

timing::FrmTiming* TimeFromVideo::show() {
    timing::FrmTiming* window = make();
    // The sub-task target stays on offer while a function from showForSubtask() is stored,
    // although the study home goes back to the analysis here.
    window->setUseTargets(true, static_cast<bool>(m_subtask));
    window->setStudyHomes(data::timing::Link::Analysis,
                          [this](data::timing::Link link) { return homeOf(link); });
    return window;
}

timing::FrmTiming* TimeFromVideo::showForSubtask(std::function<void(double, double)> use,
                                                 std::function<timing::StudyHome()> home) {
    // Stored before show(), which reads m_subtask to offer the sub-task target. The home is set
    // after it, because show() points the window at the analysis.
    m_subtask = std::move(use);
    m_subtaskHome = std::move(home);
    timing::FrmTiming* window = show();
    // New studies and stills go to the sub-task.
    window->setStudyHomes(data::timing::Link::Subtask,
                          [this](data::timing::Link link) { return homeOf(link); });
    return window;
}

bool TimeFromVideo::useForAnalysis(const model::timing::HandFigures& figures) {
    QWidget* asker = m_window ? static_cast<QWidget*>(m_window) : m_owner;
    // The negated test also turns away NaN, which a plain "<= 0" would let through.
    if (!(figures.observedSeconds > 0)) {
        m_platform.inform(asker, tr("There is no observed time to use yet."),
                          platform::Icon::Exclamation);
        return false;
    }
    // In the same order as texts below, because the loops pair the two by index.
    QLineEdit* const fields[] = {m_controls.txtObsMin, m_controls.txtObsSec, m_controls.txtEffMin,
                                 m_controls.txtEffSec, m_controls.txtEfforts};
    // The five fields are checked before the first is typed into, so a read-only one cannot leave
    // the analysis half filled.
    for (QLineEdit* field : fields) {
        if (field->isReadOnly() || !field->isEnabled()) {
            m_platform.inform(asker, tr("The analysis cannot be changed here."),
                              platform::Icon::Exclamation);
            return false;
        }
    }
    const auto [obsMin, obsSec] = minutesAndSeconds(figures.observedSeconds);
    const auto [effMin, effSec] = minutesAndSeconds(figures.exertionSeconds);
    const QString texts[] = {obsMin, obsSec, effMin, effSec, QString::number(figures.exertions)};
    // Blank fields and fields that already hold the new text need no question. The texts are
    // compared, not the numbers, so "12.50" against a new "12.5" counts as a replacement.
    bool replaces = false;
    for (int i = 0; i < 5; ++i)
        replaces =
            replaces || (!fields[i]->text().trimmed().isEmpty() && fields[i]->text() != texts[i]);
    if (replaces &&
        !m_platform.askYesNo(asker,
                             tr("The analysis already holds an observation time, an effort time "
                                "or a number of efforts. Replace them with these figures?"),
                             platform::Icon::Question, platform::Answer::No))
        return false;
    for (int i = 0; i < 5; ++i)
        type(fields[i], texts[i]);
    return true;
}

} // namespace vantrel::forms
