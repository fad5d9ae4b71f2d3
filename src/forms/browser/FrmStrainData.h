#pragma once

#include "platform/AppFiles.h"

#include <QCoreApplication>
#include <QMargins>
#include <QWidget>

class QLabel;
class QPushButton;

namespace vantrel::platform {
class Platform;
}

namespace vantrel::data {
class Cursor;
}

namespace vantrel::forms {

class BrowserDataControl;
class BrowserModel;
class DbGrid;

// The database browser: every stored analysis in a read-only grid over a
// cursor of the window's own, covering the screen with its frame and title
// bar on it at any DPI. Closing it (Close, Escape or the close box) deletes
// it, cursor and all; the next opening starts afresh.
//
// When Strain.mdb cannot be opened the analyst is told once, naming the file
// and the problem, and the window opens with the column headers and no rows.
//
// Escape closes it as Close does. Enter on a row, or a double-click, asks
// for that analysis in the main window (analysisChosen()).
class FrmStrainData : public QWidget {
    Q_OBJECT
public:
    static inline const QString kCaption =
        QStringLiteral(QT_TRANSLATE_NOOP("vantrel::forms::FrmStrainData", "Vantrel Job Database"));
    static inline const QString kNoDatabase = QStringLiteral(
        QT_TRANSLATE_NOOP("vantrel::forms::FrmStrainData",
                          "%1\n\nThe job database window shows no analyses until the database "
                          "can be opened."));

    // keysFrom, when given, is a cursor over the same file whose keys the
    // browser's cursor may start from (see data::Cursor).
    explicit FrmStrainData(
        platform::Platform& platform,
        QString database =
            platform::AppFiles::inFolder(QCoreApplication::applicationDirPath()).database,
        QWidget* parent = nullptr, data::Cursor* keysFrom = nullptr);
    ~FrmStrainData() override;

    DbGrid* DBGrid1() const { return m_grid; }
    QPushButton* cmdClose() const { return m_close; }
    QLabel* Label1() const { return m_label; }
    BrowserDataControl* Data1() const { return m_data; }

    // Brings the window forward and makes it the active window.
    void bringToFront();

signals:
    // Every activation, the first showing included, after the grid has been refreshed.
    void activated();
    // Enter or a double-click on a row: the analysis (its uniqueid) the analyst wants to work on.
    void analysisChosen(qint64 key);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void load(data::Cursor* keysFrom);
    void placeOnScreen();
    QMargins expectedFrame() const;
    void fitToFrame(int checksLeft);
    void activate();
    void chooseRow(int row);

    platform::Platform& m_platform;
    QString m_database;
    DbGrid* m_grid;
    // The frame the placement counted with; a window manager may tell the real one only once shown.
    QMargins m_placedFrame;
    static constexpr int kFrameChecks = 40;
    static constexpr int kFrameCheckMs = 50;
    QPushButton* m_close;
    QLabel* m_label;
    BrowserDataControl* m_data;
    BrowserModel* m_model;
};

} // namespace vantrel::forms
