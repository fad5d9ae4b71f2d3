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
    QMenu* created =
        bar->addMenu(QCoreApplication::translate("vantrel::forms::StrainMenus", title));
    created->setObjectName(QString::fromLatin1(name));
    // A drop-down is a window of its own and does not take the bar's font.
    created->setFont(legacyFont());
    return created;
}

QAction* item(QMenu* menu, const char* name, const char* caption) {
    QAction* action =
        menu->addAction(QCoreApplication::translate("vantrel::forms::StrainMenus", caption));
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// Every caption is translated now; the name stays for the callers that used it.
QAction* translatedItem(QMenu* menu, const char* name, const char* caption) {
    return item(menu, name, caption);
}

QAction* separator(QMenu* menu, const char* name) {
    QAction* action = menu->addSeparator();
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

StrainMenus::StrainMenus(QMenuBar* bar) {
    mnuFile = menu(bar, "mnuFile", QT_TRANSLATE_NOOP("vantrel::forms::StrainMenus", "&File"));
    miFind = item(mnuFile, "miFind", QT_TRANSLATE_NOOP("vantrel::forms::StrainMenus", "Fi&nd"));
    miDelete =
        item(mnuFile, "miDelete", QT_TRANSLATE_NOOP("vantrel::forms::StrainMenus", "&Delete"));
    miFileLine1 = separator(mnuFile, "miFileLine1");
    miPrint = item(mnuFile, "miPrint", QT_TRANSLATE_NOOP("vantrel::forms::StrainMenus", "&Print"));
    miSavePdf = item(mnuFile, "miSavePdf",
                     QT_TRANSLATE_NOOP("vantrel::forms::StrainMenus", "Sa&ve Report as PDF..."));
    miExport = item(mnuFile, "miExport",
                    QT_TRANSLATE_NOOP("vantrel::forms::StrainMenus", "&Export Analyses..."));
    miFileLine2 = separator(mnuFile, "miFileLine2");
    miExit = item(mnuFile, "miExit", QT_TRANSLATE_NOOP("vantrel::forms::StrainMenus", "E&xit"));
    // After the items of the first release, with access keys none of them has.
    miFileLine3 = separator(mnuFile, "miFileLine3");
    miOpenDatabase = item(mnuFile, "miOpenDatabase",
                          QT_TRANSLATE_NOOP("vantrel::forms::StrainMenus", "&Open Database..."));
    miNewDatabase = item(mnuFile, "miNewDatabase",
                         QT_TRANSLATE_NOOP("vantrel::forms::StrainMenus", "Ne&w Database..."));
    // The databases opened last follow it, while there are any.
    miRecentLine = separator(mnuFile, "miRecentLine");
    miRecentLine->setVisible(false);

    mnuEdit = menu(bar, "mnuEdit", QT_TRANSLATE_NOOP("vantrel::forms::StrainMenus", "&Edit"));
    miCut = item(mnuEdit, "miCut", QT_TRANSLATE_NOOP("vantrel::forms::StrainMenus", "Cu&t"));
    miCopy = item(mnuEdit, "miCopy", QT_TRANSLATE_NOOP("vantrel::forms::StrainMenus", "&Copy"));
    miPaste = item(mnuEdit, "miPaste", QT_TRANSLATE_NOOP("vantrel::forms::StrainMenus", "&Paste"));

    mnuJobs = menu(bar, "mnuJobs", QT_TRANSLATE_NOOP("vantrel::forms::StrainMenus", "&Jobs"));
    miNext = item(mnuJobs, "miNext", QT_TRANSLATE_NOOP("vantrel::forms::StrainMenus", "Ne&xt"));
    miPrevious =
        item(mnuJobs, "miPrevious", QT_TRANSLATE_NOOP("vantrel::forms::StrainMenus", "&Previous"));
    miJobsLine = separator(mnuJobs, "miJobsLine");
    // Access keys of their own: x and P stay with Next and Previous.
    miRevisedJobs = translatedItem(
        mnuJobs, "miRevisedJobs",
        QT_TRANSLATE_NOOP("vantrel::forms::StrainMenus", "Revised Strain &Index..."));
    miRateRevised = translatedItem(
        mnuJobs, "miRateRevised",
        QT_TRANSLATE_NOOP("vantrel::forms::StrainMenus", "&Rate with the Revised Index..."));
    miTimeFromVideo = item(mnuJobs, "miTimeFromVideo",
                           QT_TRANSLATE_NOOP("vantrel::forms::StrainMenus", "Time from &Video..."));

    mnuHelp = menu(bar, "mnuHelp", QT_TRANSLATE_NOOP("vantrel::forms::StrainMenus", "&Help"));
    miContents =
        item(mnuHelp, "miContents", QT_TRANSLATE_NOOP("vantrel::forms::StrainMenus", "Contents"));
    miHelpLine = separator(mnuHelp, "miHelpLine");
    miAbout = item(mnuHelp, "miAbout", QT_TRANSLATE_NOOP("vantrel::forms::StrainMenus", "About"));

    // The keys desktop programs give these commands, where no key of the
    // window's own stands in the way.
    miOpenDatabase->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    miFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    miPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    miExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    miContents->setShortcut(QKeySequence(Qt::Key_F1));
}

} // namespace vantrel::forms
