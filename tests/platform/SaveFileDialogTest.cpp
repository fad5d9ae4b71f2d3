#include "platform/QtPlatform.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using vantrel::platform::QtPlatform;

namespace {

const QString kPdf = QStringLiteral("PDF files (*.pdf)");
const QString kCsv = QStringLiteral("CSV files (*.csv)");

// Each case runs as a new analyst: settings in a folder of the test's own.
class SaveFileDialogTest : public ::testing::Test {
protected:
    SaveFileDialogTest() {
        m_hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        m_config = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir.filePath("config").toLocal8Bit());
        for (const char* folder : {"Documents", "Reports", "Spreadsheets"})
            QDir(dir.folder()).mkpath(QString::fromLatin1(folder));
    }
    ~SaveFileDialogTest() override {
        if (m_hadConfig)
            qputenv("XDG_CONFIG_HOME", m_config);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

    QString in(const char* folder, const char* name) const {
        return QDir(dir.filePath(QString::fromLatin1(folder))).filePath(QString::fromLatin1(name));
    }

    // Opens the dialog with the proposed file; `choose`, when given, is the
    // file chosen in it, else it is cancelled. Returns where the dialog opened.
    QString saveDialog(QtPlatform& platform, const QString& proposed, const QString& filter,
                       const QString& choose = {}) {
        QString opened;
        QTimer::singleShot(0, [&] { act(opened, choose, 500); });
        const std::optional<QString> chosen =
            platform.chooseSaveFile(nullptr, QStringLiteral("Save"), proposed, filter);
        EXPECT_EQ(chosen.value_or(QString()), choose);
        return opened;
    }

    vantrel::testing::TempDir dir;

private:
    static void act(QString& opened, const QString& choose, int triesLeft) {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (triesLeft > 0)
                QTimer::singleShot(
                    10, [&opened, choose, triesLeft] { act(opened, choose, triesLeft - 1); });
            else
                ADD_FAILURE() << "no file dialog";
            return;
        }
        opened = dialog->selectedFiles().value(0);
        if (choose.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(choose);
        QMetaObject::invokeMethod(dialog, "accept");
    }

    bool m_hadConfig = false;
    QByteArray m_config;
};

TEST_F(SaveFileDialogTest, EachKindOfFileStartsInTheFolderLastChosenForIt) {
    {
        QtPlatform platform;
        // Nothing chosen yet: the proposed folder and name.
        EXPECT_EQ(saveDialog(platform, in("Documents", "Assembly.pdf"), kPdf,
                             in("Reports", "Assembly.pdf")),
                  in("Documents", "Assembly.pdf"));
        // The next report: the folder last chosen, with the name proposed for it.
        EXPECT_EQ(saveDialog(platform, in("Documents", "Packing.pdf"), kPdf),
                  in("Reports", "Packing.pdf"));
        // The CSV export keeps its own folder.
        EXPECT_EQ(saveDialog(platform, in("Documents", "analyses.csv"), kCsv,
                             in("Spreadsheets", "analyses.csv")),
                  in("Documents", "analyses.csv"));
        EXPECT_EQ(saveDialog(platform, in("Documents", "analyses.csv"), kCsv),
                  in("Spreadsheets", "analyses.csv"));
    }
    // The next run remembers both; a cancelled dialog changed nothing.
    QtPlatform nextRun;
    EXPECT_EQ(saveDialog(nextRun, in("Documents", "Welding.pdf"), kPdf),
              in("Reports", "Welding.pdf"));
    EXPECT_EQ(saveDialog(nextRun, in("Documents", "analyses.csv"), kCsv),
              in("Spreadsheets", "analyses.csv"));
}

TEST_F(SaveFileDialogTest, AFolderThatIsGoneGivesWayToTheProposedOne) {
    QtPlatform platform;
    QDir(dir.folder()).mkpath(QStringLiteral("Old"));
    saveDialog(platform, in("Documents", "a.pdf"), kPdf, in("Old", "a.pdf"));
    ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("Old"))).removeRecursively());
    EXPECT_EQ(saveDialog(platform, in("Documents", "b.pdf"), kPdf), in("Documents", "b.pdf"));
}

} // namespace
