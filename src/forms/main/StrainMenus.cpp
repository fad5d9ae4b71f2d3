#include "StrainMenus.h"

#include "forms/shared/LegacyFont.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace vantrel::forms {

namespace {

QMenu* menu(QMenuBar* bar, const char* name, const char* title) {
    QMenu* created = bar->addMenu(QString::fromLatin1(title));
    created->setObjectName(QString::fromLatin1(name));
    // A drop-down is a window of its own and does not take the bar's font.
    created->setFont(legacyFont());
    return created;
}

QAction* item(QMenu* menu, const char* name, const char* caption) {
    QAction* action = menu->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// Items added since the first release speak the analyst's language.
QAction* translatedItem(QMenu* menu, const char* name, const char* caption) {
    QAction* action = item(menu, name, caption);
    action->setText(QCoreApplication::translate("StrainMenus", caption));
    return action;
}

QAction* separator(QMenu* menu, const char* name) {
    QAction* action = menu->addSeparator();
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

StrainMenus::StrainMenus(QMenuBar* bar) {
    mnuFile = menu(bar, "mnuFile", "&File");
    miFind = item(mnuFile, "miFind", "Fi&nd");
    miDelete = item(mnuFile, "miDelete", "&Delete");
    miFileLine1 = separator(mnuFile, "miFileLine1");
    miPrint = item(mnuFile, "miPrint", "&Print");
    miSavePdf = item(mnuFile, "miSavePdf", "Sa&ve Report as PDF...");
    miExport = item(mnuFile, "miExport", "&Export Analyses...");
    miFileLine2 = separator(mnuFile, "miFileLine2");
    miExit = item(mnuFile, "miExit", "E&xit");
    // After the items of the first release, with access keys none of them has.
    miFileLine3 = separator(mnuFile, "miFileLine3");
    miOpenDatabase = translatedItem(mnuFile, "miOpenDatabase", "&Open Database...");
    miNewDatabase = translatedItem(mnuFile, "miNewDatabase", "Ne&w Database...");
    // The databases opened last follow it, while there are any.
    miRecentLine = separator(mnuFile, "miRecentLine");
    miRecentLine->setVisible(false);

    mnuEdit = menu(bar, "mnuEdit", "&Edit");
    miCut = item(mnuEdit, "miCut", "Cu&t");
    miCopy = item(mnuEdit, "miCopy", "&Copy");
    miPaste = item(mnuEdit, "miPaste", "&Paste");

    mnuJobs = menu(bar, "mnuJobs", "&Jobs");
    miNext = item(mnuJobs, "miNext", "Ne&xt");
    miPrevious = item(mnuJobs, "miPrevious", "&Previous");
    miJobsLine = separator(mnuJobs, "miJobsLine");
    // Access keys of their own: x and P stay with Next and Previous.
    miRevisedJobs = translatedItem(mnuJobs, "miRevisedJobs", "Revised Strain &Index...");
    miRateRevised = translatedItem(mnuJobs, "miRateRevised", "&Rate with the Revised Index...");

    mnuHelp = menu(bar, "mnuHelp", "&Help");
    miContents = item(mnuHelp, "miContents", "Contents");
    miHelpLine = separator(mnuHelp, "miHelpLine");
    miAbout = item(mnuHelp, "miAbout", "About");

    // The keys desktop programs give these commands, where no key of the
    // window's own stands in the way.
    miOpenDatabase->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    miFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    miPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    miExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    miContents->setShortcut(QKeySequence(Qt::Key_F1));
}

} // namespace vantrel::forms
