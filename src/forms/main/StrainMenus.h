#pragma once

class QAction;
class QMenu;
class QMenuBar;

namespace vantrel::forms {

// The main window's menu bar. Actions carry the menu items' names; the
// separators are actions too, so that they keep their names.
class StrainMenus {
public:
    explicit StrainMenus(QMenuBar* bar);

    QMenu* mnuFile;
    QAction* miFind;
    QAction* miDelete;
    QAction* miFileLine1;
    QAction* miPrint;
    QAction* miSavePdf;
    QAction* miExport;
    QAction* miFileLine2;
    QAction* miExit;
    QAction* miFileLine3;
    QAction* miOpenDatabase;
    QAction* miNewDatabase;
    QAction* miRecentLine;

    QMenu* mnuEdit;
    QAction* miCut;
    QAction* miCopy;
    QAction* miPaste;

    QMenu* mnuJobs;
    QAction* miNext;
    QAction* miPrevious;
    QAction* miJobsLine;
    QAction* miRevisedJobs;
    QAction* miRateRevised;
    QAction* miTimeFromVideo;

    QMenu* mnuHelp;
    QAction* miContents;
    QAction* miHelpLine;
    QAction* miAbout;
};

} // namespace vantrel::forms
