#pragma once

#include "model/timing/Figures.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace vantrel::platform {
class Platform;
}

namespace vantrel::forms {

class StrainControls;
class SuggestionRunner;

namespace timing {
class FrmTiming;
}

// Jobs > Time from Video...: the timing window, at most one, whose figures
// fill the analysis shown as if the analyst typed them.
class TimeFromVideo : public QObject {
    Q_OBJECT
public:
    TimeFromVideo(platform::Platform& platform, const StrainControls& controls, QWidget* owner);

    // What makes the window's suggestion runner; none leaves it without one.
    void setRunnerFactory(std::function<SuggestionRunner*()> factory) {
        m_runnerFactory = std::move(factory);
    }

    // The window, made or brought forward, with "Use for this analysis".
    timing::FrmTiming* show();
    // The same, with "Use for this sub-task" handing the figures to use.
    timing::FrmTiming* showForSubtask(std::function<void(double, double)> use);
    timing::FrmTiming* window() const;

    // Types a hand's observed time, exertion time and exertions into the
    // analysis' fields, asking first when they hold other values. False when
    // nothing was typed.
    bool useForAnalysis(const model::timing::HandFigures& figures);

private:
    timing::FrmTiming* make();

    platform::Platform& m_platform;
    const StrainControls& m_controls;
    QWidget* m_owner;
    QPointer<timing::FrmTiming> m_window;
    std::function<SuggestionRunner*()> m_runnerFactory;
    std::function<void(double, double)> m_subtask;
};

} // namespace vantrel::forms
