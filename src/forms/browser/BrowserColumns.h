#pragma once

#include "model/Columns.h"

#include <QCoreApplication>
#include <QString>

#include <array>

namespace vantrel::forms {

// One column of the browser's grid: its header (English, translated where shown), the table column
// it shows and whether it shows numbers in the "Standard" format.
struct BrowserColumn {
    QString header;
    model::Column field;
    bool standardFormat;
};

inline const std::array<BrowserColumn, 10> kBrowserColumns{{
    {QStringLiteral(QT_TRANSLATE_NOOP("BrowserColumns", "Department")), model::Column::Employer,
     false},
    {QStringLiteral(QT_TRANSLATE_NOOP("BrowserColumns", "Job")), model::Column::Job, false},
    {QStringLiteral(QT_TRANSLATE_NOOP("BrowserColumns", "Task")), model::Column::Task, false},
    {QStringLiteral(QT_TRANSLATE_NOOP("BrowserColumns", "Date")), model::Column::Date, false},
    {QStringLiteral(QT_TRANSLATE_NOOP("BrowserColumns", "Strain Index")),
     model::Column::StrainIndex, false},
    {QStringLiteral(QT_TRANSLATE_NOOP("BrowserColumns", "Efforts/Min")),
     model::Column::EffortsPerMinute, true},
    {QStringLiteral(QT_TRANSLATE_NOOP("BrowserColumns", "Percent Duration")),
     model::Column::PercentDuration, true},
    {QStringLiteral(QT_TRANSLATE_NOOP("BrowserColumns", "Intensity")), model::Column::Intensity,
     false},
    {QStringLiteral(QT_TRANSLATE_NOOP("BrowserColumns", "Posture")), model::Column::Posture, false},
    {QStringLiteral(QT_TRANSLATE_NOOP("BrowserColumns", "Speed")), model::Column::Speed, false},
}};

} // namespace vantrel::forms
