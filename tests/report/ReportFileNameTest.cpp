/*
 * Checks how the proposed file name of a report is made from department, job and task, and in
 * which folder it is offered. A table of cases runs through reportFileBaseName, each compared with
 * its exact result and then held to the rules for every name. A separate test checks the full path
 * from proposedReportPath; off Windows it points HOME at a temporary folder, so that the documents
 * folder can first be absent and then be created.
 */
#include "forms/shared/ReportFileName.h"
#include "support/TempDir.h"

#include <QDir>
#include <QStandardPaths>
#include <gtest/gtest.h>

using vantrel::forms::proposedReportPath;
using vantrel::forms::reportFileBaseName;

namespace {

// The name becomes the last part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct NameCase {
    const char* name;
    QString department, job, task;
    QString expected;
};

class ReportFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ReportFileNameTest, MadeFromTheAnalysisAndSafeAsAFileName) {
    const NameCase& c = GetParam();
    const QString name = reportFileBaseName(c.department, c.job, c.task);
    EXPECT_EQ(name, c.expected);
    // Applies to each row, so a new case whose expected text itself holds a forbidden character
    // still fails.
    for (const QChar forbidden : QStringLiteral("/\\:*?\"<>|\n\t"))
        EXPECT_FALSE(name.contains(forbidden)) << name.toStdString();
    EXPECT_LE(name.size(), 120);
}

const QString kLong = QString(200, QLatin1Char('x'));

// In path_climbing the dots and slashes of "../../etc" go, ".." leaves nothing and is dropped with
// its separator, and "etc - passwd" remains.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportFileNameTest,
    ::testing::Values(
        NameCase{"all_three", "Assembly", "Fitter", "Screw caps", "Assembly - Fitter - Screw caps"},
        NameCase{"empty_parts_left_out", "Assembly", "", "Screw caps", "Assembly - Screw caps"},
        NameCase{"nothing", "", " ", "", "Strain Index analysis"},
        NameCase{"separators_and_wildcards", "Dept/Line 2", "a\\b:c", "What? *all* <of> \"it\"|",
                 "Dept Line 2 - a b c - What all of it"},
        NameCase{"path_climbing", "../../etc", "..", "passwd", "etc - passwd"},
        NameCase{"line_breaks_and_tabs", "Two\nlines", "tab\there", "", "Two lines - tab here"},
        NameCase{"trailing_dots_and_blanks", "Dept. ", " .hidden", "Task...",
                 "Dept - hidden - Task"},
        NameCase{"windows_device_name", "con", "", "", "con analysis"},
        NameCase{"letters_of_any_language", "Müller", "Ölfass", "Schweißen",
                 "Müller - Ölfass - Schweißen"},
        NameCase{"too_long", kLong, "", "", QString(120, QLatin1Char('x'))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReportFilePathTest, IsInTheDocumentsFolderWithTheSuffix) {
#ifdef _WIN32
    // Windows' Documents folder is the profile's own, whatever HOME says.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(QDir().mkpath(documents));
    EXPECT_EQ(proposedReportPath("Assembly", "Fitter", "Screw caps", "pdf"),
              QDir(documents).filePath("Assembly - Fitter - Screw caps.pdf"));
    EXPECT_EQ(proposedReportPath("Assembly", "", "", "csv"),
              QDir(documents).filePath("Assembly.csv"));
#else
    vantrel::testing::TempDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldDocuments = qgetenv("XDG_DOCUMENTS_DIR");
    qputenv("HOME", home.folder().toUtf8());
    qunsetenv("XDG_DOCUMENTS_DIR");
    // Asked only after HOME has changed, so that it is the location proposedReportPath finds too.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);

    // A documents folder that does not exist is not offered: the home folder is.
    EXPECT_EQ(proposedReportPath("Assembly", "Fitter", "Screw caps", "pdf"),
              QDir(home.folder()).filePath("Assembly - Fitter - Screw caps.pdf"));

    ASSERT_TRUE(QDir().mkpath(documents));
    EXPECT_EQ(proposedReportPath("Assembly", "", "", "csv"),
              QDir(documents).filePath("Assembly.csv"));
    qputenv("HOME", oldHome);
    // A null array means the variable was not set before, and then it stays unset.
    if (!oldDocuments.isNull())
        qputenv("XDG_DOCUMENTS_DIR", oldDocuments);
#endif
}

} // namespace
