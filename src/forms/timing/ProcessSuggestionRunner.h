#pragma once

#include "forms/timing/SuggestionRunner.h"

#include <QByteArray>
#include <QTimer>

#include <memory>

class QProcess;
class QTemporaryDir;

namespace vantrel::forms {

// Runs the suggestion in a process of its own: this very program with
// --suggest-exertions --progress, so that a decoder that crashes or hangs
// on a hostile file takes nothing of the window with it. Reads its progress
// and suggestions as they come; cancel() kills it.
class ProcessSuggestionRunner : public SuggestionRunner {
    Q_OBJECT
public:
    // program: what to run; this program when empty.
    explicit ProcessSuggestionRunner(QObject* parent = nullptr, QString program = {});
    ~ProcessSuggestionRunner() override;

    void start(const QString& video, const QRect& region, std::optional<double> from,
               std::optional<double> to) override;
    void cancel() override;
    bool running() const override;

private:
    void readOutput();
    void handleLine(const QByteArray& line);
    void ended(int exitCode, bool crashed);
    void fail(const QString& message);
    void stop();

    QString m_program;
    QString m_videoName;
    QProcess* m_process = nullptr;
    std::unique_ptr<QTemporaryDir> m_folder;
    QByteArray m_pending; // standard output not yet a whole line
    QByteArray m_errors;  // standard error, for a failure without a sentence
    std::vector<model::timing::Exertion> m_suggestions;
    QString m_method;
    QString m_failure;
    QTimer m_watchdog; // a child that says nothing for this long is taken as stuck
};

} // namespace vantrel::forms
