#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace vantrel::platform {
class Platform;
}

namespace vantrel::forms {

class FrmStrainData;
class MainDatabase;

// Keeps the one browser window of a main window: Browse Database makes it
// when there is none and otherwise brings the open one forward. The window
// is not owned by the main window, so that either can be in front; it goes
// when it is closed or, at the latest, with the main window.
class BrowserLauncher : public QObject {
    Q_OBJECT
public:
    // session: the main window's database, asked at each opening where it is
    // and for the keys of its cursor, which a new browser may start from.
    BrowserLauncher(platform::Platform& platform, MainDatabase& session, QObject* parent);
    ~BrowserLauncher() override;

    // Shows the browser modeless, made anew or brought to the front.
    void show();
    // Closes an open browser; does nothing when there is none.
    void unload();
    // The main window opened another database: an open browser is opened
    // again on it.
    void databaseSwitched();
    // The open browser, or nullptr.
    FrmStrainData* window() const;

    // Where an analysis chosen in the browser becomes the current one: the
    // main window's database (which stores pending edits first, as when the
    // row is left), and the main window, brought forward once it has moved.
    void showChosenIn(QWidget& mainWindow);

private:
    platform::Platform& m_platform;
    MainDatabase& m_session;
    QPointer<FrmStrainData> m_window;
    QPointer<QWidget> m_mainWindow;

    void showAnalysis(qint64 key);
};

} // namespace vantrel::forms
