/*
 * Runs the suggestion in a child process and turns what it prints into signals. start() launches
 * the program, readOutput() cuts its standard output into lines for handleLine(), and ended()
 * judges the outcome once the process has finished. Each outcome goes through stop() before its
 * signal, so a listener finds the runner idle and may start it again; cancel() ends a run without
 * a signal. Output on either channel restarts the watchdog.
 */
#include "ProcessSuggestionRunner.h"

#include "data/Text.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>

namespace vantrel::forms {

namespace {

// The longest silence allowed, not the longest run: a slow video may take hours as long as
// something is printed each minute.
constexpr int kSilenceMs = 60000;

// The windows' category (forms/shared/Log.h), which this library, without the
// widgets, does not link.
Q_LOGGING_CATEGORY(lcRunner, "vantrel.forms", QtWarningMsg)

// A sentence the command line sent as JSON, in the analyst's language.
QString translated(const QJsonObject& text) {
    // Text under "words" is taken as it is, which also ends the recursion over the arguments
    // below.
    if (text.contains(QStringLiteral("words")))
        return text.value(QStringLiteral("words")).toString();
    // Held in named variables because translate() is handed pointers into their data.
    const QByteArray context = text.value(QStringLiteral("context")).toString().toUtf8();
    const QByteArray english = text.value(QStringLiteral("english")).toString().toUtf8();
    const QString pattern = QCoreApplication::translate(context.constData(), english.constData());
    std::vector<std::string> arguments;
    // An argument may itself be a sentence to translate, so each is resolved before it is filled
    // into the pattern.
    for (const QJsonValue& argument : text.value(QStringLiteral("arguments")).toArray())
        arguments.push_back(translated(argument.toObject()).toStdString());
    return QString::fromStdString(data::fillIn(pattern.toStdString(), arguments));
}

QString seconds(double value) {
    // 17 significant digits bring a double back exactly: 0.1 is passed as 0.10000000000000001. The
    // decimal point does not depend on the locale.
    return QString::number(value, 'g', 17);
}

} // namespace

ProcessSuggestionRunner::ProcessSuggestionRunner(QObject* parent, QString program)
    : SuggestionRunner(parent), m_program(std::move(program)) {
    m_watchdog.setSingleShot(true);
    m_watchdog.setInterval(kSilenceMs);
    connect(&m_watchdog, &QTimer::timeout, this, [this] {
        stop();
        emit failed(tr("The video decoder stopped responding on %1.").arg(m_videoName));
    });
}

ProcessSuggestionRunner::~ProcessSuggestionRunner() {
    stop();
}

bool ProcessSuggestionRunner::running() const {
    return m_process != nullptr;
}

void ProcessSuggestionRunner::start(const QString& video, const QRect& region,
                                    std::optional<double> from, std::optional<double> to) {
    // A run still going is dropped without a signal, and its late output can no longer mix with
    // the results cleared below.
    stop();
    m_videoName = QFileInfo(video).fileName();
    m_suggestions.clear();
    m_method.clear();
    m_failure.clear();
    m_pending.clear();
    m_errors.clear();
    m_folder = std::make_unique<QTemporaryDir>();
    if (!m_folder->isValid()) {
        const QString why = m_folder->errorString();
        m_folder.reset();
        // Reported once start() has returned, as every other outcome is.
        QMetaObject::invokeMethod(
            this,
            [this, why] { emit failed(tr("No temporary folder could be made: %1").arg(why)); },
            Qt::QueuedConnection);
        return;
    }
    QStringList arguments{QStringLiteral("--suggest-exertions"), video, QStringLiteral("--region"),
                          QStringLiteral("%1,%2,%3,%4")
                              .arg(region.x())
                              .arg(region.y())
                              .arg(region.width())
                              .arg(region.height())};
    if (from)
        arguments << QStringLiteral("--from") << seconds(*from);
    if (to)
        arguments << QStringLiteral("--to") << seconds(*to);
    arguments << QStringLiteral("--progress")
              << m_folder->filePath(QStringLiteral("suggestions.csv"));

    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    connect(m_process, &QProcess::readyReadStandardOutput, this,
            &ProcessSuggestionRunner::readOutput);
    connect(m_process, &QProcess::readyReadStandardError, this, [this] {
        m_errors += m_process->readAllStandardError();
        // Only the last 4096 bytes are kept, so a talkative run cannot grow the buffer without
        // bound.
        m_errors = m_errors.right(4096);
        m_watchdog.start();
    });
    connect(m_process, &QProcess::finished, this,
            [this](int exitCode, QProcess::ExitStatus status) {
                ended(exitCode, status == QProcess::CrashExit);
            });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only this error is handled here because finished() does not follow it. A crash does
        // bring finished(), and handling it here too would report it twice.
        if (error == QProcess::FailedToStart) {
            const QString why = m_process->errorString();
            fail(tr("The suggestion could not be started: %1").arg(why));
        }
    });
    // Without a program given, the application runs itself, with the arguments above.
    const QString program =
        m_program.isEmpty() ? QCoreApplication::applicationFilePath() : m_program;
    // Started before the process: a failed start may be reported from within start(), and the
    // stop() it leads to must find the timer already running to halt it.
    m_watchdog.start();
    m_process->start(program, arguments, QIODevice::ReadOnly);
}

void ProcessSuggestionRunner::cancel() {
    stop();
}

void ProcessSuggestionRunner::stop() {
    m_watchdog.stop();
    if (m_process != nullptr) {
        // The member is cleared and the signals cut before the kill, so that the finished() it
        // causes does not reach ended() as a crash. The wait blocks for up to five seconds.
        QProcess* process = m_process;
        m_process = nullptr;
        process->disconnect(this);
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
        // Not deleted directly, since stop() may be running inside one of this process's own
        // signals.
        process->deleteLater();
    }
    // Removes the folder and the results file in it, so ended() has to read the file before it
    // calls stop().
    m_folder.reset();
}

void ProcessSuggestionRunner::fail(const QString& message) {
    stop();
    emit failed(message);
}

void ProcessSuggestionRunner::readOutput() {
    m_watchdog.start();
    m_pending += m_process->readAllStandardOutput();
    qsizetype end = 0;
    // Only whole lines are handled; a chunk "progress 0.5\nmeth" gives one line and leaves "meth"
    // for the next chunk to complete.
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end);
        m_pending.remove(0, end + 1);
        handleLine(line);
        // A listener to progress may have cancelled, and the lines left then belong to no run.
        if (m_process == nullptr)
            return;
    }
}

void ProcessSuggestionRunner::handleLine(const QByteArray& line) {
    if (line.startsWith("progress ")) {
        bool ok = false;
        const double fraction = line.mid(9).toDouble(&ok);
        if (ok)
            emit progress(std::clamp(fraction, 0.0, 1.0));
    } else if (line.startsWith("method ")) {
        m_method = QString::fromUtf8(line.mid(7));
    } else if (line.startsWith("suggestion ")) {
        // Frame and milliseconds of the start, then of the end: "suggestion 30 1000 45 1500" runs
        // from frame 30 at 1000 ms to frame 45 at 1500 ms.
        const QList<QByteArray> parts = line.mid(11).split(' ');
        if (parts.size() != 4)
            return;
        model::timing::Exertion exertion;
        exertion.start = {parts[0].toLongLong(), parts[1].toDouble()};
        exertion.end = {parts[2].toLongLong(), parts[3].toDouble()};
        m_suggestions.push_back(exertion);
    } else if (line.startsWith("failed ")) {
        // Only remembered here; ended() reports it if the exit code is not 0.
        const QJsonDocument document = QJsonDocument::fromJson(line.mid(7));
        if (document.isObject())
            m_failure = translated(document.object());
    }
}

void ProcessSuggestionRunner::ended(int exitCode, bool crashed) {
    if (m_process == nullptr)
        return;
    m_pending += m_process->readAllStandardOutput();
    // A last line without its newline gets one, or readOutput() would leave it unread.
    if (!m_pending.isEmpty() && !m_pending.endsWith('\n'))
        m_pending += '\n';
    readOutput();
    if (m_process == nullptr)
        return;
    // Tested before the exit code, which means nothing after a crash.
    if (crashed) {
        fail(tr("The video decoder stopped unexpectedly on %1: the file may be damaged.")
                 .arg(m_videoName));
        return;
    }
    if (exitCode != 0) {
        if (!m_failure.isEmpty()) {
            fail(m_failure);
            return;
        }
        // The run's log (QT_LOGGING_RULES reaches it too) is no part of the sentence.
        QStringList message;
        for (const QString& line : QString::fromLocal8Bit(m_errors).split(QLatin1Char('\n'))) {
            if (line.startsWith(QStringLiteral("vantrel.")))
                qCDebug(lcRunner).noquote() << "the suggestion run logged:" << line;
            else
                message += line;
        }
        QString said = message.join(QLatin1Char('\n')).trimmed();
        if (said.startsWith(QStringLiteral("vantrel: ")))
            said = said.mid(9);
        fail(said.isEmpty() ? tr("The suggestion failed on %1.").arg(m_videoName) : said);
        return;
    }
    // The file the command line wrote, complete, must hold the same rows.
    QFile written(m_folder->filePath(QStringLiteral("suggestions.csv")));
    // Stays -1 when the file cannot be opened, which matches no count, not even that of a run with
    // no suggestions.
    qsizetype rows = -1;
    if (written.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = written.readAll().split('\n');
        rows = 0;
        // Starts after the header line, and the empty piece behind the last newline does not
        // count: a header and two rows split into four pieces and give 2.
        for (qsizetype i = 1; i < lines.size(); ++i)
            rows += lines[i].isEmpty() ? 0 : 1;
    }
    if (rows != static_cast<qsizetype>(m_suggestions.size())) {
        fail(tr("The suggestion on %1 ended without its results.").arg(m_videoName));
        return;
    }
    // Taken into locals because a listener to finished() may call start(), which clears the
    // members while the signal is still being delivered.
    const std::vector<model::timing::Exertion> suggestions = std::move(m_suggestions);
    const QString method = m_method;
    stop();
    emit finished(suggestions, method);
}

} // namespace vantrel::forms
