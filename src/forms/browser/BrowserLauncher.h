#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace vantrel::platform {
class Platform;
}

namespace vantrel::data {
class Cursor;
}

namespace vantrel::forms {

class DataControl;
class FrmStrainData;

// Keeps the one browser window of a main window: Browse Database makes it
// when there is none and otherwise brings the open one forward. The window
// is not owned by the main window, so that either can be in front; it goes
// when it is closed or, at the latest, with the main window.
class BrowserLauncher : public QObject {
    Q_OBJECT
public:
    BrowserLauncher(platform::Platform& platform, QString database, QObject* parent);
    ~BrowserLauncher() override;

    // Shows the browser modeless, made anew or brought to the front.
    void show();
    // Closes an open browser; does nothing when there is none.
    void unload();
    // The main window opened another database: an open browser is opened
    // again on it, and a later one opens it too.
    void setDatabase(const QString& database);
    // The open browser, or nullptr.
    FrmStrainData* window() const;

    // The cursor whose keys a new browser may start from, asked at each opening.
    void setKeysFrom(std::function<data::Cursor*()> keysFrom) { m_keysFrom = std::move(keysFrom); }
    // Where an analysis chosen in the browser becomes the current one: the
    // main window's data control (which stores pending edits first, as when
    // the row is left), and the main window, brought forward once it has moved.
    void showChosenIn(DataControl& data1, QWidget& mainWindow);

private:
    platform::Platform& m_platform;
    QString m_database;
    QPointer<FrmStrainData> m_window;
    std::function<data::Cursor*()> m_keysFrom;
    QPointer<DataControl> m_data1;
    QPointer<QWidget> m_mainWindow;

    void showAnalysis(qint64 key);
};

} // namespace vantrel::forms
