/*
 * Defines the browser grid's columns as one table, which BrowserModel reads by index for its
 * column count, headers, cell texts and alignment, so the order of the entries is the order on
 * screen.
 */
#pragma once

#include "model/Columns.h"

#include <QCoreApplication>
#include <QString>

#include <array>

namespace vantrel::forms {

// One column of the browser's grid: its header (English, translated where shown), the table column
// it shows and whether it shows numbers in the "Standard" format.
struct BrowserColumn {
    // Stays in English because headerData passes it as the lookup key at each call; the context
    // there must match the one marked below.
    QString header;
    model::Column field;
    // True sends the stored value through formatStandard and aligns the cell right; false shows it
    // as stored, aligned left, with null as an empty cell.
    bool standardFormat;
};

// The size is fixed: an eleventh entry won't compile until it is raised, but removing one without
// lowering it leaves a blank-headed last column.
inline const std::array<BrowserColumn, 10> kBrowserColumns{{
    {QStringLiteral(QT_TRANSLATE_NOOP("vantrel::forms::BrowserColumns", "Department")),
     model::Column::Employer, false},
    {QStringLiteral(QT_TRANSLATE_NOOP("vantrel::forms::BrowserColumns", "Job")), model::Column::Job,
     false},
    {QStringLiteral(QT_TRANSLATE_NOOP("vantrel::forms::BrowserColumns", "Task")),
     model::Column::Task, false},
    {QStringLiteral(QT_TRANSLATE_NOOP("vantrel::forms::BrowserColumns", "Date")),
     model::Column::Date, false},
    {QStringLiteral(QT_TRANSLATE_NOOP("vantrel::forms::BrowserColumns", "Strain Index")),
     model::Column::StrainIndex, false},
    {QStringLiteral(QT_TRANSLATE_NOOP("vantrel::forms::BrowserColumns", "Efforts/Min")),
     model::Column::EffortsPerMinute, true},
    {QStringLiteral(QT_TRANSLATE_NOOP("vantrel::forms::BrowserColumns", "Percent Duration")),
     model::Column::PercentDuration, true},
    {QStringLiteral(QT_TRANSLATE_NOOP("vantrel::forms::BrowserColumns", "Intensity")),
     model::Column::Intensity, false},
    {QStringLiteral(QT_TRANSLATE_NOOP("vantrel::forms::BrowserColumns", "Posture")),
     model::Column::Posture, false},
    {QStringLiteral(QT_TRANSLATE_NOOP("vantrel::forms::BrowserColumns", "Speed")),
     model::Column::Speed, false},
}};

} // namespace vantrel::forms
