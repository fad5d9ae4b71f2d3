#include "TimeFromVideo.h"

#include "StrainControls.h"
#include "forms/timing/FrmTiming.h"
#include "forms/timing/SuggestionRunner.h"
#include "platform/Platform.h"

#include <QLineEdit>

#include <cmath>

namespace vantrel::forms {

namespace {

// Seconds as the fields take them: "." and at most three decimals, no zeros after.
QString secondsText(double seconds) {
    QString text = QString::number(seconds, 'f', 3);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// Minutes and seconds of a time, rounded to the millisecond first.
std::pair<QString, QString> minutesAndSeconds(double seconds) {
    const auto ms = static_cast<long long>(std::llround(seconds * 1000));
    return {QString::number(ms / 60000), secondsText(static_cast<double>(ms % 60000) / 1000)};
}

// As if typed: the field's own undo, changed state and signals follow.
void type(QLineEdit* field, const QString& text) {
    if (field->text() == text)
        return;
    field->selectAll();
    field->insert(text);
}

} // namespace

TimeFromVideo::TimeFromVideo(platform::Platform& platform, const StrainControls& controls,
                             QWidget* owner)
    : QObject(owner), m_platform(platform), m_controls(controls), m_owner(owner) {
}

timing::FrmTiming* TimeFromVideo::window() const {
    return m_window;
}

timing::FrmTiming* TimeFromVideo::make() {
    if (!m_window) {
        m_window = new timing::FrmTiming(m_platform, m_runnerFactory ? m_runnerFactory() : nullptr,
                                         m_owner);
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_window, &timing::FrmTiming::useForAnalysis, this,
                [this](const model::timing::HandFigures& figures) { useForAnalysis(figures); });
        connect(m_window, &timing::FrmTiming::useForSubtask, this,
                [this](const model::timing::HandFigures& figures) {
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
    window->setUseTargets(true, static_cast<bool>(m_subtask));
    return window;
}

timing::FrmTiming* TimeFromVideo::showForSubtask(std::function<void(double, double)> use) {
    m_subtask = std::move(use);
    return show();
}

bool TimeFromVideo::useForAnalysis(const model::timing::HandFigures& figures) {
    QWidget* asker = m_window ? static_cast<QWidget*>(m_window) : m_owner;
    if (!(figures.observedSeconds > 0)) {
        m_platform.inform(asker, tr("There is no observed time to use yet."),
                          platform::Icon::Exclamation);
        return false;
    }
    QLineEdit* const fields[] = {m_controls.txtObsMin, m_controls.txtObsSec, m_controls.txtEffMin,
                                 m_controls.txtEffSec, m_controls.txtEfforts};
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
