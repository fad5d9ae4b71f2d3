/*
 * Lays out the strain report on a Printer, top to bottom, by printing text lines and empty lines.
 * drawPage() fills the first page from the field reader, and drawStills() carries on from where it
 * stops, relying on the small, plain font it leaves set. Position on the page follows from what
 * was printed before, so a line added above moves all that comes after it.
 */
#include "StrainReport.h"

#include "platform/Printer.h"

#include <QCoreApplication>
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

// The x position is set anew before each line, so no line depends on where the one before it
// ended.
void textLine(platform::Printer& printer, double x, const QString& text) {
    printer.setCurrentX(x);
    printer.printLine(text);
}

// The label, then the value as stored; a NULL value leaves the label alone.
void fieldLine(platform::Printer& printer, const FieldReader& field, double x, const QString& label,
               std::string_view name) {
    // A NULL and an empty string print alike: the label with nothing after it.
    const std::optional<std::string> value = field(name);
    textLine(printer, x, value ? label + QString::fromStdString(*value) : label);
}

// A field line at the field column and the empty lines after it.
struct FieldItem {
    // Holds the untranslated text, since a constexpr table is built before any translator is
    // loaded; fieldItem() translates it when printing. The context there must stay the one in
    // QT_TRANSLATE_NOOP, or the lookup finds nothing and the English label is printed.
    const char* label;
    const char* name;
    int emptyLinesAfter;
};

// The second column is the name passed to the field reader and need not match the label:
// DEPARTMENT prints the field Employer.
constexpr FieldItem kIdentity[] = {
    {QT_TRANSLATE_NOOP("vantrel::report::StrainReport", "DEPARTMENT:  "), "Employer", 1},
    {QT_TRANSLATE_NOOP("vantrel::report::StrainReport", "JOB:  "), "Job", 1},
    {QT_TRANSLATE_NOOP("vantrel::report::StrainReport", "TASK:  "), "Task", 1},
    {QT_TRANSLATE_NOOP("vantrel::report::StrainReport", "ANALYST:  "), "Analyst", 1},
    {QT_TRANSLATE_NOOP("vantrel::report::StrainReport", "DATE OF ANALYSIS:  "), "Date", 2},
};

constexpr FieldItem kTaskVariables[] = {
    {QT_TRANSLATE_NOOP("vantrel::report::StrainReport", "HOURS PER DAY:  "), "hoursPerDay", 1},
    {QT_TRANSLATE_NOOP("vantrel::report::StrainReport", "PERCENT DURATION OF EFFORTS:  "),
     "Percentduration", 1},
    {QT_TRANSLATE_NOOP("vantrel::report::StrainReport", "EFFORTS PER MINUTE:  "),
     "EffortsPerMinute", 1},
    {QT_TRANSLATE_NOOP("vantrel::report::StrainReport", "INTENSITY OF EFFORTS:  "), "Intensity", 1},
    {QT_TRANSLATE_NOOP("vantrel::report::StrainReport", "HAND/WRIST POSTURE:  "), "Posture", 1},
    {QT_TRANSLATE_NOOP("vantrel::report::StrainReport", "SPEED:  "), "Speed", 2},
};

void fieldItem(platform::Printer& printer, const FieldReader& field, const FieldItem& item) {
    fieldLine(printer, field, kFieldX,
              QCoreApplication::translate("vantrel::report::StrainReport", item.label), item.name);
    emptyLines(printer, item.emptyLinesAfter);
}

void drawPage(platform::Printer& printer, const FieldReader& field) {
    // Font size and weight stay set in the printer from line to line, so each block sets its own
    // and drops bold again after its heading.
    printer.setFontSize(20);
    printer.setBold(true);
    emptyLines(printer, 4);
    textLine(printer, 3.0, QStringLiteral("VANTREL"));
    printer.setFontSize(10);
    printer.setBold(false);
    textLine(printer, 3.2,
             QCoreApplication::translate("vantrel::report::StrainReport",
                                         "Using the Strain Index Equation"));
    emptyLines(printer, 3);

    for (const FieldItem& item : kIdentity)
        fieldItem(printer, field, item);

    printer.setBold(true);
    textLine(printer, kHeadingX,
             QCoreApplication::translate("vantrel::report::StrainReport", "TASK VARIABLES:"));
    emptyLines(printer, 1);
    printer.setBold(false);
    for (const FieldItem& item : kTaskVariables)
        fieldItem(printer, field, item);

    printer.setFontSize(14);
    printer.setBold(true);
    fieldLine(
        printer, field, kHeadingX,
        QCoreApplication::translate("vantrel::report::StrainReport", "STRAIN INDEX SCORE:   "),
        "StrainIndex");
    // These empty lines leave room above the line for a signature.
    emptyLines(printer, 4);
    printer.setFontSize(10);
    printer.setBold(false);
    // A line to sign on.
    textLine(printer, 3.5, QString(37, QLatin1Char('_')));
}

// Below the line to sign on about 3.5 inches of the page are left on any
// paper; the first still takes them, the lines above stay where they were.
constexpr double kFirstStillHeight = 2.4;
// Two of these take 7.2 of the 11 units of a sheet's height, which leaves the rest for the heading
// and the captions.
constexpr double kStillHeight = 3.6;
// 8.5 less a margin of 1.5 on both sides leaves 5.5. A 16:9 still 3.6 high would be 6.4 wide, so
// it is this limit that sets its size.
constexpr double kStillWidth = kPageWidth - 2 * kFieldX;
constexpr int kStillsPerSheet = 2;

void still(platform::Printer& printer, const ReportStill& still, double height) {
    const double width = stillWidth(still.image, height, kStillWidth);
    // Returning before the caption is printed keeps a still without a picture from leaving a
    // caption on its own.
    if (width <= 0)
        return;
    textLine(printer, kFieldX, still.caption);
    printer.setCurrentX(kFieldX);
    // The callback holds its own QImage, which shares the pixels, so it does not depend on how
    // long the still lives.
    const QImage image = still.image;
    printer.printDrawing(width, height, [image](QPainter& painter, const QRectF& area) {
        drawStill(painter, area, image);
    });
}

void drawStills(platform::Printer& printer, const std::vector<ReportStill>& stills) {
    if (stills.empty())
        return;
    emptyLines(printer, 1);
    still(printer, stills.front(), kFirstStillHeight);
    for (std::size_t i = 1; i < stills.size(); ++i) {
        // Starts a sheet at i = 1, 3, 5 and so on: of five stills, the first is on the report
        // page, the next two share one sheet and the last two another. A still without a picture
        // counts here too.
        if ((i - 1) % kStillsPerSheet == 0) {
            printer.newPage();
            emptyLines(printer, 2);
            printer.setBold(true);
            textLine(printer, kHeadingX,
                     QCoreApplication::translate("vantrel::report::StrainReport",
                                                 "STILLS FROM THE VIDEO:"));
            printer.setBold(false);
        }
        emptyLines(printer, 1);
        still(printer, stills[i], kStillHeight);
    }
}

} // namespace

void printStrainReport(platform::Printer& printer, const FieldReader& field, int copies,
                       const std::vector<ReportStill>& stills) {
    // The fields are read again for every copy, and the coordinates are set again for every
    // document.
    for (int copy = 1; copy <= copies; ++copy) {
        printer.setPageCoordinates(0, 0, kPageWidth, kPageHeight);
        drawPage(printer, field);
        drawStills(printer, stills);
        printer.endDocument();
    }
}

} // namespace vantrel::report
