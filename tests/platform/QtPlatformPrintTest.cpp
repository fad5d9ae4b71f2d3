#include "platform/LocalePaper.h"
#include "platform/QtPlatform.h"
#include "support/PdfProbe.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using vantrel::platform::QtPlatform;

namespace {

// Runs act on the printer dialog once it is up and modal; looks again a
// little later while it is not, so that a late dialog fails nothing and a
// missing one hangs nothing.
void whenTheDialogIsUp(std::function<void(QDialog&)> act, int triesLeft = 500) {
    QTimer::singleShot(triesLeft == 500 ? 0 : 10, [act = std::move(act), triesLeft]() mutable {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog)
            act(*dialog);
        else if (triesLeft > 0)
            whenTheDialogIsUp(std::move(act), triesLeft - 1);
        else
            ADD_FAILURE() << "no printer dialog";
    });
}

// "Print to File" with three copies in the dialog: the report's printer is
// that file, and each document goes into it once.
TEST(QtPlatformPrintTest, TheDialogsChoiceIsThePrinterTheReportDrawsOn) {
    vantrel::testing::TempDir dir;
    const QString file = dir.filePath("chosen.pdf");
    QtPlatform platform;
    bool dialogFound = false;
    whenTheDialogIsUp([&](QDialog& dialog) {
        auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
        auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        auto* copies = dialog.findChild<QSpinBox*>(QStringLiteral("copies"));
        if (!printers || !fileName || !copies) {
            dialog.reject();
            return;
        }
        dialogFound = true;
        // Print to File is the last entry of the printer list.
        printers->setCurrentIndex(printers->count() - 1);
        fileName->setText(file);
        copies->setValue(3);
        dialog.accept();
    });
    const std::optional<int> chosen = platform.choosePrintCopies(nullptr);
    if (!dialogFound)
        GTEST_SKIP() << "this platform's printer dialog has other controls";
    ASSERT_EQ(chosen, 3);
    {
        const auto printer = platform.openPrinter();
        printer->setPageCoordinates(0, 0, 8.5, 11);
        printer->printLine(QStringLiteral("Chosen"));
        printer->endDocument();
    }
    EXPECT_EQ(vantrel::testing::pdf::pageCount(file), 1) << "the device prints it once";
    // A machine without a printer prints to files on the paper of the analyst's locale.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        EXPECT_EQ(vantrel::testing::pdf::sheetSize(file),
                  vantrel::platform::localePaper().sizePoints());
}

TEST(QtPlatformPrintTest, PrintToFileOffersTheProposedFile) {
    vantrel::testing::TempDir dir;
    const QString proposed = dir.filePath("Assembly - Fitter.pdf");
    QtPlatform platform;
    platform.proposePrintFile(proposed);
    QString offered;
    whenTheDialogIsUp([&](QDialog& dialog) {
        if (auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
            offered = fileName->text();
        dialog.reject();
    });
    platform.choosePrintCopies(nullptr);
    if (offered.isNull())
        GTEST_SKIP() << "this platform's printer dialog has other controls";
    EXPECT_EQ(QDir::fromNativeSeparators(offered), proposed);
}

TEST(QtPlatformPrintTest, CancelChoosesNothing) {
    QtPlatform platform;
    whenTheDialogIsUp([](QDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(platform.choosePrintCopies(nullptr), std::nullopt);
}

} // namespace
