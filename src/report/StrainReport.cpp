#include "StrainReport.h"

#include "platform/Printer.h"

#include <QString>

namespace vantrel::report {

namespace {

constexpr double kPageWidth = 8.5;
constexpr double kPageHeight = 11;
constexpr double kFieldX = 1.5;
constexpr double kHeadingX = 1.0;

void emptyLines(platform::Printer& printer, int count) {
    for (int i = 0; i < count; ++i)
        printer.printEmptyLine();
}

void textLine(platform::Printer& printer, double x, const QString& text) {
    printer.setCurrentX(x);
    printer.printLine(text);
}

// The label, then the value as stored; a NULL value leaves the label alone.
void fieldLine(platform::Printer& printer, const FieldReader& field, double x, const QString& label,
               std::string_view name) {
    const std::optional<std::string> value = field(name);
    textLine(printer, x, value ? label + QString::fromStdString(*value) : label);
}

void drawPage(platform::Printer& printer, const FieldReader& field) {
    printer.setFontSize(20);
    printer.setBold(true);
    emptyLines(printer, 4);
    textLine(printer, 3.0, QStringLiteral("VANTREL"));
    printer.setFontSize(10);
    printer.setBold(false);
    textLine(printer, 3.2, QStringLiteral("Using the Strain Index Equation"));
    emptyLines(printer, 3);

    fieldLine(printer, field, kFieldX, QStringLiteral("DEPARTMENT:  "), "Employer");
    emptyLines(printer, 1);
    fieldLine(printer, field, kFieldX, QStringLiteral("JOB:  "), "Job");
    emptyLines(printer, 1);
    fieldLine(printer, field, kFieldX, QStringLiteral("TASK:  "), "Task");
    emptyLines(printer, 1);
    fieldLine(printer, field, kFieldX, QStringLiteral("ANALYST:  "), "Analyst");
    emptyLines(printer, 1);
    fieldLine(printer, field, kFieldX, QStringLiteral("DATE OF ANALYSIS:  "), "Date");
    emptyLines(printer, 2);

    printer.setBold(true);
    textLine(printer, kHeadingX, QStringLiteral("TASK VARIABLES:"));
    emptyLines(printer, 1);
    printer.setBold(false);
    fieldLine(printer, field, kFieldX, QStringLiteral("HOURS PER DAY:  "), "hoursPerDay");
    emptyLines(printer, 1);
    fieldLine(printer, field, kFieldX, QStringLiteral("PERCENT DURATION OF EFFORTS:  "),
              "Percentduration");
    emptyLines(printer, 1);
    fieldLine(printer, field, kFieldX, QStringLiteral("EFFORTS PER MINUTE:  "), "EffortsPerMinute");
    emptyLines(printer, 1);
    fieldLine(printer, field, kFieldX, QStringLiteral("INTENSITY OF EFFORTS:  "), "Intensity");
    emptyLines(printer, 1);
    fieldLine(printer, field, kFieldX, QStringLiteral("HAND/WRIST POSTURE:  "), "Posture");
    emptyLines(printer, 1);
    fieldLine(printer, field, kFieldX, QStringLiteral("SPEED:  "), "Speed");
    emptyLines(printer, 2);

    printer.setFontSize(14);
    printer.setBold(true);
    fieldLine(printer, field, kHeadingX, QStringLiteral("STRAIN INDEX SCORE:   "), "StrainIndex");
    emptyLines(printer, 4);
    printer.setFontSize(10);
    printer.setBold(false);
    // A line to sign on.
    textLine(printer, 3.5, QString(37, QLatin1Char('_')));
}

} // namespace

void printStrainReport(platform::Printer& printer, const FieldReader& field, int copies) {
    for (int copy = 1; copy <= copies; ++copy) {
        printer.setPageCoordinates(0, 0, kPageWidth, kPageHeight);
        drawPage(printer, field);
        printer.endDocument();
    }
}

} // namespace vantrel::report
