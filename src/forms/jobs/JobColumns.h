#pragma once

namespace vantrel::forms::jobs {

// The columns of the tasks' and the sub-tasks' tables. The scale stands
// before the intensity, since it says how the intensity is read, and the
// RSI right after the inputs, so that a narrow table scrolls only its
// multipliers out of sight.
struct JobColumns {
    enum SubtaskColumn {
        SubName,
        SubScale,
        SubIntensity,
        SubEfforts,
        SubSeconds,
        SubPosture,
        SubDegrees,
        SubRSI,
        SubIM,
        SubEM,
        SubDM,
        SubPM,
        SubHM,
        SubColumnCount
    };
    enum TaskColumn { TaskName, TaskHours, TaskCOSI, TaskColumnCount };
};

} // namespace vantrel::forms::jobs
