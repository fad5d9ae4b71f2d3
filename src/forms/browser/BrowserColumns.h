#pragma once

#include "model/Columns.h"

#include <QString>

#include <array>

namespace vantrel::forms {

// One column of the browser's grid: its header, the table column it shows
// and whether it shows numbers in the "Standard" format.
struct BrowserColumn {
    QString header;
    model::Column field;
    bool standardFormat;
};

inline const std::array<BrowserColumn, 10> kBrowserColumns{{
    {QStringLiteral("Department"), model::Column::Employer, false},
    {QStringLiteral("Job"), model::Column::Job, false},
    {QStringLiteral("Task"), model::Column::Task, false},
    {QStringLiteral("Date"), model::Column::Date, false},
    {QStringLiteral("Strain Index"), model::Column::StrainIndex, false},
    {QStringLiteral("Efforts/Min"), model::Column::EffortsPerMinute, true},
    {QStringLiteral("Percent Duration"), model::Column::PercentDuration, true},
    {QStringLiteral("Intensity"), model::Column::Intensity, false},
    {QStringLiteral("Posture"), model::Column::Posture, false},
    {QStringLiteral("Speed"), model::Column::Speed, false},
}};

} // namespace vantrel::forms
