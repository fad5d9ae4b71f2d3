/*
 * Runs QtPrinter against a QPrinter that writes a PDF, then reads the PDF back to see what reached
 * it. Each test gets a temporary directory and a letter-size device of its own; a QtPrinter made
 * on that device takes coordinates, font settings and lines, and endDocument() is what turns them
 * into a page of the file. Where a file is inspected, the QtPrinter has gone out of scope first,
 * so its destructor has already run. Checks of text and position need pdftotext and are left out
 * without it.
 */
#include "platform/QtPrinter.h"
#include "support/PdfProbe.h"
#include "support/TempDir.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <memory>

using vantrel::platform::PrinterError;
using vantrel::platform::QtPrinter;
namespace pdf = vantrel::testing::pdf;

namespace {

// A letter-size PDF file in a directory of the test's own: "Print to File".
class QtPrinterTest : public ::testing::Test {
public:
    QtPrinterTest() {
        device.setOutputFormat(QPrinter::PdfFormat);
        device.setPageSize(QPageSize(QPageSize::Letter));
        device.setOutputFileName(file);
    }

    // The printable area in points from the sheet's top-left, as pdftotext measures.
    QRectF printableArea() const { return device.pageLayout().paintRect(QPageLayout::Point); }

    // Leaves the document open: the caller decides whether endDocument() follows, which is how a
    // test makes an interrupted page.
    void page(QtPrinter& printer, const QString& text) {
        printer.setPageCoordinates(0, 0, 8.5, 11);
        printer.printLine(text);
    }

    vantrel::testing::TempDir dir;
    // Initialised from dir, so dir has to stay declared above it.
    QString file = dir.filePath("out.pdf");
    QPrinter device{QPrinter::HighResolution};
};

// Each case ends some documents, may leave one more unfinished, and then counts pages. With {2,
// true} three pages are drawn but the file must hold two.
TEST_F(QtPrinterTest, OnlyEndedDocumentsReachTheFileOnePageEach) {
    const struct {
        int ended;
        bool interrupted;
    } cases[] = {{0, true}, {0, false}, {1, true}, {2, true}, {3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ended) + " ended" +
                     (c.interrupted ? ", one interrupted" : ""));
        // What the file held before stays when no document was ended.
        {
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("earlier file");
        }
        {
            // The inner scope destroys the printer before the file is read. In the interrupted
            // cases that destruction happens with a document still open.
            QtPrinter printer(device);
            for (int i = 0; i < c.ended; ++i) {
                page(printer, QStringLiteral("Ended %1").arg(i + 1));
                printer.endDocument();
            }
            if (c.interrupted)
                page(printer, QStringLiteral("Interrupted"));
        }
        if (c.ended == 0) {
            QFile kept(file);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), "earlier file");
            // The file still holds plain text here, so the PDF checks below cannot be applied to
            // it.
            continue;
        }
        EXPECT_EQ(pdf::pageCount(file), c.ended);
        if (pdf::haveTextTool()) {
            const std::vector<QString> pages = pdf::pageTexts(file);
            ASSERT_EQ(int(pages.size()), c.ended);
            for (int i = 0; i < c.ended; ++i)
                EXPECT_EQ(pages[i], QStringLiteral("Ended %1").arg(i + 1));
        }
    }
}

// A device set to three copies is back at one as soon as a QtPrinter is made on it. Copies are
// printed as documents of their own, so a count left on the device would multiply them.
TEST_F(QtPrinterTest, TheDevicePrintsEachDocumentOnce) {
    device.setCopyCount(3);
    QtPrinter printer(device);
    EXPECT_EQ(device.copyCount(), 1);
}

// The output folder does not exist. Drawing the page must not throw, since page() stands outside
// the expectation; the error comes out at endDocument().
TEST_F(QtPrinterTest, ADeviceThatCannotStartTheDocumentFailsItsEnd) {
    device.setOutputFileName(dir.filePath("no such folder/out.pdf"));
    QtPrinter printer(device);
    page(printer, QStringLiteral("Lost"));
    EXPECT_THROW(printer.endDocument(), PrinterError);
}

TEST_F(QtPrinterTest, CoordinatesThatSpanNoAreaAreRefused) {
    QtPrinter printer(device);
    EXPECT_THROW(printer.setPageCoordinates(0, 0, 0, 11), PrinterError);
    EXPECT_THROW(printer.setFontSize(0), PrinterError);
}

// Positions on the sheet: x through the page coordinates, y by whole lines of
// the font in effect, sizes as set.
TEST_F(QtPrinterTest, LinesLandWhereTheCoordinatesAndLineHeightsPutThem) {
    if (!pdf::haveTextTool())
        GTEST_SKIP() << "pdftotext (poppler-utils) is needed to measure the page";
    const struct {
        double right, bottom, x;
    } systems[] = {{8.5, 11, 0}, {8.5, 11, 4.25}, {8.5, 11, 1.5}, {100, 50, 75}};
    for (const auto& s : systems) {
        SCOPED_TRACE("x " + std::to_string(s.x) + " of " + std::to_string(s.right));
        {
            // Scoped so that the PDF is complete before it is measured. Each case writes the same
            // file anew, which is why exactly four words are found every time.
            QtPrinter printer(device);
            printer.setPageCoordinates(0, 0, s.right, s.bottom);
            printer.setFontSize(10);
            printer.setCurrentX(s.x);
            printer.printLine(QStringLiteral("First"));
            printer.setCurrentX(s.x);
            printer.printLine(QStringLiteral("Second"));
            printer.printEmptyLine();
            printer.setCurrentX(s.x);
            printer.printLine(QStringLiteral("Fourth"));
            printer.setFontSize(20);
            printer.setBold(true);
            // No setCurrentX() before this line: it shows where x stands after a printed line.
            printer.printLine(QStringLiteral("Large"));
            printer.endDocument();
        }
        const std::vector<pdf::Word> words = pdf::words(file);
        ASSERT_EQ(words.size(), 4u);
        const QRectF area = printableArea();
        // The coordinates span the printable area, not the whole sheet, so the left margin is
        // added. For x 75 of 100 the word is expected three quarters of the way across that area,
        // for 4.25 of 8.5 halfway.
        const double expectedX = area.left() + s.x / s.right * area.width();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(words[i].xMin, expectedX, 1.5) << words[i].text.toStdString();
        EXPECT_NEAR(words[3].xMin, area.left(), 1.5) << "a line moves x back to the left";

        const double line = words[1].yMin - words[0].yMin;
        EXPECT_GT(line, 10) << "a 10-point line is at least 10 points high";
        EXPECT_LT(line, 14);
        // "Second" is on line two and "Fourth" on line four, so they are two line heights apart.
        EXPECT_NEAR(words[2].yMin - words[1].yMin, 2 * line, 0.1) << "an empty line in between";
        EXPECT_GE(words[0].yMin, area.top() - 0.1) << "the first line starts at the top";
        EXPECT_LT(words[0].yMin, area.top() + 3);
        const double height10 = words[0].yMax - words[0].yMin;
        EXPECT_NEAR(words[3].yMax - words[3].yMin, 2 * height10, 0.1) << "20 points";
    }

    // The file is the one left by the last case. The bold face is looked up by name among its
    // fonts, as word positions do not show it.
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {file});
    fonts.waitForFinished(30000);
    const QString list = QString::fromUtf8(fonts.readAllStandardOutput());
    EXPECT_TRUE(list.contains(QStringLiteral("Bold"))) << list.toStdString();
}

} // namespace
