#include "platform/HelpWindow.h"
#include "platform/QtPlatform.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace vantrel::platform;

namespace {

QList<HelpWindow*> helpWindowsOf(QWidget& owner) {
    return owner.findChildren<HelpWindow*>(Qt::FindDirectChildrenOnly);
}

} // namespace

TEST(HelpEngine, ShowsTheHelpFileFromItsTopInAWindowOwnedByTheCaller) {
    vantrel::testing::TempDir dir;
    const QString path = dir.filePath("StrainHelp.hlp");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray html = "<html><body><h1>Contents</h1>";
    for (int i = 0; i < 200; ++i)
        html += "<p>Paragraph " + QByteArray::number(i) + "</p>";
    file.write(html + "</body></html>");
    file.close();

    QWidget owner;
    QtPlatform platform;
    platform.showHelpContents(&owner, path);
    ASSERT_EQ(helpWindowsOf(owner).size(), 1);
    HelpWindow* window = helpWindowsOf(owner).front();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->windowTitle(), "Vantrel Help");
    EXPECT_TRUE(window->browser()->toPlainText().startsWith("Contents"));
    // The .hlp name must not make the browser show the markup as plain text.
    EXPECT_FALSE(window->browser()->toPlainText().contains("<h1>"));
    EXPECT_EQ(window->browser()->verticalScrollBar()->value(), 0);

    window->browser()->verticalScrollBar()->setValue(200);
    platform.showHelpContents(&owner, path);
    EXPECT_EQ(helpWindowsOf(owner).size(), 1) << "a second call opened a second help window";
    EXPECT_EQ(window->browser()->verticalScrollBar()->value(), 0);
}

TEST(HelpEngine, AMissingHelpFileIsReportedInTheHelpWindow) {
    vantrel::testing::TempDir dir;
    const QString path = dir.filePath("StrainHelp.hlp");
    QWidget owner;
    QtPlatform platform;
    platform.showHelpContents(&owner, path);
    ASSERT_EQ(helpWindowsOf(owner).size(), 1);
    const QString shown = helpWindowsOf(owner).front()->browser()->toPlainText();
    EXPECT_TRUE(shown.contains("could not be opened")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(path)) << shown.toStdString();
}
