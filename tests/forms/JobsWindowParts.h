/*
 * Gives tests a handle on the jobs window: parts() looks the controls up in one pass, and the
 * table helpers then read, set or type into cells through the view's model and its editor. A
 * control that is not found is recorded as a test failure and left null, so callers that go on
 * must expect null. Setting a cell goes straight to the model, while typing goes through key
 * events and the event loop, and counts an editor only when it is visible.
 */
#pragma once

// The controls of the jobs window, found as a screen reader or a script
// finds them: by their object names.

#include "forms/jobs/FrmJobs.h"
#include "forms/jobs/JobCharts.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace vantrel::testing {

// The window owns the controls, so these pointers are good only while it lives. parts() fills the
// struct by position: members and lookups must keep the same order, and swapping two of one type,
// such as cmdNew and cmdDelete, would still compile.
struct JobsWindowParts {
    QMenuBar* menuBar;
    QAction* mnuPrint;
    QAction* mnuSavePdf;
    QAction* mnuUndo;
    QAction* mnuRedo;
    QAction* mnuOtherScale;
    QAction* mnuTimeFromVideo;
    // Found under the object name mnuHelpContents, not under the member's own name.
    QAction* mnuHelp;
    QLineEdit* txtFilter;
    QTableView* lstJobs;
    QPushButton* cmdNew;
    QPushButton* cmdDelete;
    QLineEdit* txtDepartment;
    QLineEdit* txtJob;
    QLineEdit* txtDate;
    QLineEdit* txtAnalyst;
    QLabel* lblHint;
    QTableView* grdTasks;
    QPushButton* cmdAddTask;
    QPushButton* cmdRemoveTask;
    QTableView* grdSubtasks;
    QPushButton* cmdAddSubtask;
    QPushButton* cmdRemoveSubtask;
    QLabel* lblCusi;
    QLabel* lblScaleHint;
    QListWidget* lstProblems;
    QTabWidget* tabViews;
    QTableWidget* grdCompare;
    forms::jobs::JobCharts* charts;
    QPlainTextEdit* txtNotes;
    QPushButton* cmdSave;
    QPushButton* cmdPropose;
    QPushButton* cmdClose;
};

// Searches all descendants, and both name and type must match: an object of the right name but
// another type counts as missing. ADD_FAILURE does not return, so one run reports every missing
// control.
template <typename T> T* namedPart(const QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        ADD_FAILURE() << "the jobs window has no " << name;
    return found;
}

inline JobsWindowParts parts(const QWidget& w) {
    return {namedPart<QMenuBar>(w, "mnuJobs"),
            namedPart<QAction>(w, "mnuPrint"),
            namedPart<QAction>(w, "mnuSavePdf"),
            namedPart<QAction>(w, "mnuUndo"),
            namedPart<QAction>(w, "mnuRedo"),
            namedPart<QAction>(w, "mnuOtherScale"),
            namedPart<QAction>(w, "mnuTimeFromVideo"),
            namedPart<QAction>(w, "mnuHelpContents"),
            namedPart<QLineEdit>(w, "txtFilter"),
            namedPart<QTableView>(w, "lstJobs"),
            namedPart<QPushButton>(w, "cmdNew"),
            namedPart<QPushButton>(w, "cmdDelete"),
            namedPart<QLineEdit>(w, "txtDepartment"),
            namedPart<QLineEdit>(w, "txtJob"),
            namedPart<QLineEdit>(w, "txtDate"),
            namedPart<QLineEdit>(w, "txtAnalyst"),
            namedPart<QLabel>(w, "lblHint"),
            namedPart<QTableView>(w, "grdTasks"),
            namedPart<QPushButton>(w, "cmdAddTask"),
            namedPart<QPushButton>(w, "cmdRemoveTask"),
            namedPart<QTableView>(w, "grdSubtasks"),
            namedPart<QPushButton>(w, "cmdAddSubtask"),
            namedPart<QPushButton>(w, "cmdRemoveSubtask"),
            namedPart<QLabel>(w, "lblCusi"),
            namedPart<QLabel>(w, "lblScaleHint"),
            namedPart<QListWidget>(w, "lstProblems"),
            namedPart<QTabWidget>(w, "tabViews"),
            namedPart<QTableWidget>(w, "grdCompare"),
            namedPart<forms::jobs::JobCharts>(w, "charts"),
            namedPart<QPlainTextEdit>(w, "txtNotes"),
            namedPart<QPushButton>(w, "cmdSave"),
            namedPart<QPushButton>(w, "cmdPropose"),
            namedPart<QPushButton>(w, "cmdClose")};
}
inline JobsWindowParts parts(const QWidget* w) {
    return parts(*w);
}
// Takes a pointer to any window class derived from QWidget; it must not be empty, as it is
// dereferenced unchecked.
template <typename T> JobsWindowParts parts(const std::unique_ptr<T>& w) {
    return parts(*w);
}

// A cell's text as shown.
inline QString cell(QTableView* table, int row, int column) {
    const QModelIndex index = table->model()->index(row, column);
    return index.isValid() ? index.data().toString() : QStringLiteral("<none>");
}

inline QModelIndex at(QTableView* table, int row, int column) {
    return table->model()->index(row, column);
}

// A cell set as its editor sets it (the key of a scale or posture).
inline bool setCell(QTableView* table, int row, int column, const QString& value) {
    table->setCurrentIndex(at(table, row, column));
    // The index is made afresh, since slots run by the move above may have changed the model.
    // False means the model refused the value.
    return table->model()->setData(at(table, row, column), value, Qt::EditRole);
}

// The texts of the problems listed.
inline QStringList problems(const QWidget& window) {
    QStringList texts;
    // Without the list the result is empty, but namedPart has already failed the test, so it
    // cannot pass for "no problems".
    if (QListWidget* list = namedPart<QListWidget>(window, "lstProblems"))
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
    return texts;
}

// The editor open in the table, if any.
inline QLineEdit* openEditor(QTableView* table) {
    QLineEdit* editor = nullptr;
    // Closed editors can linger as hidden children until their deferred delete runs, hence the
    // visibility check.
    for (QLineEdit* candidate : table->viewport()->findChildren<QLineEdit*>())
        if (candidate->isVisible())
            editor = candidate;
    return editor;
}

// Opens the cell's editor as a key would, types into it, and leaves it with
// Return unless told to stay (to look at the scores while typing).
inline QLineEdit* typeInto(QTableView* table, int row, int column, const QString& text,
                           bool commit = true) {
    table->setCurrentIndex(at(table, row, column));
    table->edit(at(table, row, column));
    QLineEdit* editor = openEditor(table);
    if (!editor)
        return nullptr;
    // Typing replaces the old text: "5" over "12" gives "5". An empty text sends no keys, so the
    // old value stays.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    if (commit)
        QTest::keyClick(editor, Qt::Key_Return);
    // Qt's standard delegate queues the commit on Return, so the model has the value only after
    // events run.
    QCoreApplication::processEvents();
    // The editor left is gone before the next cell is typed into.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // After a commit the editor may already be deleted: compare the result with null, but use it
    // only when commit was false.
    return editor;
}

} // namespace vantrel::testing
