/*
 * Keeps a form, a job or timing marks as a JSON file in a folder, and later finds the ones
 * belonging to a given database. Each save puts the database's canonical path into the object and
 * hands it to writeNew(), which creates a new file under a name of its own. Reading goes the other
 * way: checkFolder() first, then readOwn() for each *.json name, then the JSON is sorted by its
 * "database" and "kind" keys into kept or unreadable entries. Both directions must agree on those
 * keys and on canonical(), since a file is matched by comparing path strings. writeNew(),
 * readOwn() and checkFolder() exist twice, once on Unix system calls and once on Qt's file
 * classes, and nothing here deletes a kept file.
 */
#include "RecoveryFile.h"

#include "forms/shared/Log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QSaveFile>
#endif

#include <optional>

namespace vantrel::forms {

namespace {

using Why = RecoveryFile::Unreadable::Why;

// Each word is both a value of "kind" and the key its data lies under. Changing one would make
// readFor() take files already written for forms, its branch for any other kind.
const QString kJob = QStringLiteral("job");
const QString kTiming = QStringLiteral("timing");

// The same file under any spelling of its path.
QString canonical(const QString& database) {
    // canonicalFilePath() is empty for a file that does not exist, so a database that has gone is
    // known by its absolute path instead.
    const QString path = QFileInfo(database).canonicalFilePath();
    return path.isEmpty() ? QFileInfo(database).absoluteFilePath() : path;
}

// One name per file, so that two runs (or a form and a job) ending at once never share one.
QString newName() {
    // The counter separates names made within the same millisecond by one process, the process id
    // those of two processes. It is padded to three digits, 7 giving "007".
    static int sequence = 0;
    return QStringLiteral("%1-%2-%3")
        .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz")),
             QString::number(QCoreApplication::applicationPid()),
             QStringLiteral("%1").arg(++sequence, 3, 10, QLatin1Char('0')));
}

// The bytes of a file that may be read, or why it may not.
struct Contents {
    // Means something only while refused is empty: a refusal carries no bytes.
    QByteArray bytes;
    std::optional<RecoveryFile::Unreadable> refused;
};

Contents refusal(const QString& file, Why why, const QString& problem = {}) {
    return {{}, RecoveryFile::Unreadable{file, why, problem}};
}

#ifdef Q_OS_UNIX

// strerror() answers in the locale's encoding, hence fromLocal8Bit(). Callers pass errno before
// another system call can change it.
QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Owns one file descriptor and closes it on every way out of a function. A negative one, from an
// open that failed, is left alone. Copying is ruled out because two owners would close the same
// number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    // For a writer that must know whether closing failed, which the destructor cannot tell. The
    // member is cleared first, so the destructor does not close again a number the system may have
    // given to another file. Call it only while a descriptor is held.
    bool close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// The folder, when it is a folder of the user's, made the user's alone.
bool ownFolder(const QByteArray& path) {
    struct stat status {};
    if (::stat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::geteuid())
        return false;
    // The mask takes in the set-id and sticky bits too, so only a mode of exactly 0700 passes
    // untouched; 0755, for instance, is changed to 0700.
    return (status.st_mode & 07777) == 0700 || ::chmod(path.constData(), 0700) == 0;
}

// Parents are made by Qt with ordinary permissions, but the folder itself by mkdir() with 0700, so
// that it is at no moment open to others.
bool makeFolder(const QString& folder) {
    if (!QDir().mkpath(QFileInfo(folder).absolutePath()))
        return false;
    const QByteArray path = QFile::encodeName(folder);
    // An existing name is no failure yet: ownFolder() then decides whether it is a folder, whose
    // it is and whether its mode can be narrowed.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return ownFolder(path);
}

// write() may take fewer bytes than it was given, so the loop goes on from what is done: of 10000
// bytes with 4096 written, the next call offers the remaining 5904. An interrupted call is
// repeated; a result of 0 counts as failure, or the loop might never end.
bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// Written whole under a name no reader looks at, then renamed: a reader
// finds the whole file or none, and never one that others may read.
bool writeNew(const QString& folder, const QByteArray& bytes) {
    if (!makeFolder(folder)) {
        qCDebug(lcForms).noquote() << "no recovery file written: the folder" << folder
                                   << "is not one of the user's alone:" << systemError(errno);
        return false;
    }
    const QString stem = QDir(folder).filePath(newName());
    // The reader's *.json filter does not match a name ending in .json.part, so a file left half
    // written by a crash is never offered.
    const QByteArray part = QFile::encodeName(stem + QStringLiteral(".json.part"));
    const QByteArray final = QFile::encodeName(stem + QStringLiteral(".json"));
    // O_EXCL makes the open fail if the name is already there, even as a symbolic link, so nothing
    // existing is overwritten or followed.
    Descriptor file(
        ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.get() < 0) {
        qCDebug(lcForms).noquote() << "no recovery file written:" << QFile::decodeName(part)
                                   << "could not be made:" << systemError(errno);
        return false;
    }
    // The order matters, and the first failure stops the chain. fchmod() sets 0600 exactly,
    // whatever the umask took away; fsync() and the checked close come before the rename, so that
    // the final name cannot appear for bytes that did not reach the disk.
    const bool written = ::fchmod(file.get(), 0600) == 0 && writeAll(file.get(), bytes) &&
                         ::fsync(file.get()) == 0 && file.close() &&
                         ::rename(part.constData(), final.constData()) == 0;
    if (!written) {
        // Saved at once, because unlink() may set errno anew and the log would give the wrong
        // reason.
        const int error = errno;
        ::unlink(part.constData());
        qCDebug(lcForms).noquote() << "no recovery file written:" << QFile::decodeName(final)
                                   << "failed:" << systemError(error);
        return false;
    }
    qCDebug(lcForms).noquote() << "recovery file written:" << QFile::decodeName(final);
    // The system is going down: the new name reaches the disk too.
    Descriptor directory(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Done as far as it can be: the file already has its final name, so a failure here does not
    // turn the result into false.
    if (directory.get() >= 0)
        ::fsync(directory.get());
    return true;
}

// Never through a symbolic link, never a device or a FIFO (nor waiting on
// one), never another user's file, never more than kLargest bytes.
Contents readOwn(const QString& file) {
    const QByteArray path = QFile::encodeName(file);
    struct stat status {};
    // lstat() looks at the name itself without following a link, and before opening, since merely
    // opening a device can have effects.
    if (::lstat(path.constData(), &status) != 0)
        return refusal(file, Why::CannotOpen, systemError(errno));
    if (S_ISLNK(status.st_mode))
        return refusal(file, Why::SymbolicLink);
    if (!S_ISREG(status.st_mode))
        return refusal(file, Why::NotRegular);
    // The name may have changed since lstat(): O_NOFOLLOW then fails with ELOOP for a link, and
    // O_NONBLOCK keeps the open from waiting for a FIFO's writer.
    Descriptor fd(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return errno == ELOOP ? refusal(file, Why::SymbolicLink)
                              : refusal(file, Why::CannotOpen, systemError(errno));
    // What was opened, which may not be what was looked at a moment before.
    if (::fstat(fd.get(), &status) != 0)
        return refusal(file, Why::CannotOpen, systemError(errno));
    if (!S_ISREG(status.st_mode))
        return refusal(file, Why::NotRegular);
    if (status.st_uid != ::geteuid())
        return refusal(file, Why::OtherOwner);
    if (status.st_size > RecoveryFile::kLargest)
        return refusal(file, Why::TooLarge);
    // Written by an earlier Vantrel that left it for others to read.
    if ((status.st_mode & 077) != 0)
        ::fchmod(fd.get(), 0600);
    Contents contents;
    // One byte more than the size, so that the end of an unchanged file is seen without enlarging
    // the buffer: 5000 bytes get a buffer of 5001, the first read may fill 5000 and the next
    // returns 0.
    contents.bytes.resize(qsizetype(status.st_size) + 1);
    qsizetype got = 0;
    for (;;) {
        // A full buffer means the file grew. It is doubled, but to no more than kLargest + 1
        // bytes; once that much is full the file is over the limit and is refused rather than cut
        // short.
        if (got == contents.bytes.size()) {
            if (contents.bytes.size() > RecoveryFile::kLargest)
                return refusal(file, Why::TooLarge); // it grew after it was looked at
            contents.bytes.resize(
                std::min<qsizetype>(contents.bytes.size() * 2, RecoveryFile::kLargest + 1));
        }
        const ssize_t read =
            ::read(fd.get(), contents.bytes.data() + got, size_t(contents.bytes.size() - got));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return refusal(file, Why::CannotOpen, systemError(errno));
        if (read == 0)
            break;
        got += read;
    }
    // Drops the spare bytes, which would otherwise follow the JSON and spoil its parsing.
    contents.bytes.truncate(got);
    return contents;
}

// The folder, when it may be read: the user's alone from now on.
std::optional<RecoveryFile::Unreadable> checkFolder(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    struct stat status {};
    if (::stat(path.constData(), &status) != 0)
        return std::nullopt; // nothing was ever kept
    if (!S_ISDIR(status.st_mode))
        return RecoveryFile::Unreadable{folder, Why::NotAFolder, {}};
    if (status.st_uid != ::geteuid())
        return RecoveryFile::Unreadable{folder, Why::OtherOwner, {}};
    ownFolder(path);
    return std::nullopt;
}

#else

// QSaveFile writes to a temporary file and gives it the final name in commit(). An earlier failed
// write makes commit() return false, which is why the result of write() is not looked at.
bool writeNew(const QString& folder, const QByteArray& bytes) {
    if (!QDir().mkpath(folder))
        return false;
    QSaveFile file(QDir(folder).filePath(newName() + QStringLiteral(".json")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(bytes);
    return file.commit();
}

Contents readOwn(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink())
        return refusal(path, Why::SymbolicLink);
    if (!info.isFile())
        return refusal(path, Why::NotRegular);
    if (info.size() > RecoveryFile::kLargest)
        return refusal(path, Why::TooLarge);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refusal(path, Why::CannotOpen, file.errorString());
    // Asks for one byte over the limit, so that a file that grew after info.size() shows itself as
    // too large instead of being silently truncated.
    Contents contents{file.read(RecoveryFile::kLargest + 1), std::nullopt};
    if (contents.bytes.size() > RecoveryFile::kLargest)
        return refusal(path, Why::TooLarge);
    return contents;
}

std::optional<RecoveryFile::Unreadable> checkFolder(const QString&) {
    return std::nullopt;
}

#endif

// Takes the object by value to add the one key every kind of file shares, and by which readFor()
// finds its database again.
bool saveObject(const QString& folder, const QString& database, QJsonObject object) {
    object.insert(QStringLiteral("database"), canonical(database));
    return writeNew(folder, QJsonDocument(object).toJson());
}

// Cannot fail: a missing key or one of another type gives empty text. Texts beyond the columns are
// ignored and columns without a text stay empty, so an array of three fills only texts[0] to
// texts[2].
RecordCommands::KeptForm formFrom(const QJsonObject& object) {
    RecordCommands::KeptForm form;
    form.analysis = object.value(QStringLiteral("analysis")).toString();
    form.reason = object.value(QStringLiteral("reason")).toString();
    const QJsonArray texts = object.value(QStringLiteral("fields")).toArray();
    for (qsizetype i = 0; i < texts.size() && i < qsizetype(form.texts.size()); ++i)
        form.texts[static_cast<std::size_t>(i)] = texts.at(i).toString();
    return form;
}

} // namespace

// Qt builds this location from the organization and application names, so these must be set before
// the first call or the folder would be another one.
QString RecoveryFile::defaultFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("recovery"));
}

// Writes no "kind", which is how readFor() tells a form from the others. The texts go in column
// order without names, and formFrom() puts them back by position alone.
bool RecoveryFile::save(const QString& folder, const QString& database,
                        const RecordCommands::KeptForm& kept) {
    QJsonArray texts;
    for (const QString& text : kept.texts)
        texts.append(text);
    return saveObject(folder, database,
                      {{QStringLiteral("analysis"), kept.analysis},
                       {QStringLiteral("reason"), kept.reason},
                       {QStringLiteral("fields"), texts}});
}

bool RecoveryFile::save(const QString& folder, const QString& database, const jobs::KeptJob& kept) {
    return saveObject(folder, database,
                      {{QStringLiteral("kind"), kJob}, {kJob, jobs::toJson(kept)}});
}

bool RecoveryFile::saveTiming(const QString& folder, const QString& database,
                              const QJsonObject& timing) {
    return saveObject(folder, database, {{QStringLiteral("kind"), kTiming}, {kTiming, timing}});
}

namespace {

// Why, in words for the log.
const char* whyForLog(Why why) {
    switch (why) {
    case Why::SymbolicLink:
        return "it is a symbolic link";
    case Why::NotRegular:
        return "it is not a regular file";
    case Why::OtherOwner:
        return "it belongs to another user";
    case Why::TooLarge:
        return "it is too large";
    case Why::CannotOpen:
        return "it cannot be opened";
    case Why::NotKept:
        return "it holds no kept form, job or timing marks";
    case Why::NotAFolder:
        return "it is not a folder";
    }
    return "?";
}

// Passes the reading through unchanged, so it can wrap the result of readFor() whichever return it
// came from.
RecoveryFile::Reading logged(RecoveryFile::Reading reading) {
    for (const RecoveryFile::Unreadable& file : reading.unreadable)
        qCDebug(lcForms).noquote()
            << "recovery file" << file.file << "not read:" << whyForLog(file.why) << file.problem;
    for (const RecoveryFile::Kept& file : reading.kept)
        qCDebug(lcForms).noquote()
            << "recovery file" << file.file << "read:"
            << (file.kind == RecoveryFile::Kept::Kind::Job      ? "a job"
                : file.kind == RecoveryFile::Kept::Kind::Timing ? "timing marks"
                                                                : "a form");
    return reading;
}

} // namespace

RecoveryFile::Reading RecoveryFile::forDatabase(const QString& folder, const QString& database) {
    return logged(readFor(folder, database));
}

RecoveryFile::Reading RecoveryFile::readFor(const QString& folder, const QString& database) {
    Reading result;
    // A refused folder is reported as the single unreadable entry, and no file in it is looked at.
    if (std::optional<Unreadable> refused = checkFolder(folder)) {
        result.unreadable.push_back(std::move(*refused));
        return result;
    }
    const QString wanted = canonical(database);
    const QDir dir(folder);
    // Whatever bears the name, links and devices too: each is looked at before it is read.
    const QStringList names = dir.entryList(
        {QStringLiteral("*.json")},
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    // Sorted by name, and a name made by newName() begins with a UTC time of fixed width, 17
    // digits, so the oldest comes first.
    for (const QString& name : names) {
        const QString file = dir.filePath(name);
        Contents contents = readOwn(file);
        if (contents.refused) {
            result.unreadable.push_back(std::move(*contents.refused));
            continue;
        }
        // Needs no check for a parse error: broken JSON gives an empty document, its object has no
        // "database", and the next test reports it as NotKept.
        const QJsonDocument document = QJsonDocument::fromJson(contents.bytes);
        const QJsonObject object = document.object();
        const QJsonValue kept = object.value(QStringLiteral("database"));
        if (!kept.isString()) {
            result.unreadable.push_back({file, Why::NotKept, {}});
            continue;
        }
        // Not an error: the file waits for its own database. Coming before the look at "kind",
        // this also means that damaged contents kept for another database are not reported here.
        if (kept.toString() != wanted)
            continue;
        Kept entry{file, Kept::Kind::Form, {}, {}, {}};
        if (object.value(QStringLiteral("kind")) == kTiming) {
            if (!object.value(kTiming).isObject()) {
                result.unreadable.push_back({file, Why::NotKept, {}});
                continue;
            }
            entry.kind = Kept::Kind::Timing;
            entry.timing = object.value(kTiming).toObject();
        } else if (object.value(QStringLiteral("kind")) == kJob) {
            std::optional<jobs::KeptJob> job = jobs::keptJobFromJson(object.value(kJob).toObject());
            if (!job) {
                result.unreadable.push_back({file, Why::NotKept, {}});
                continue;
            }
            entry.kind = Kept::Kind::Job;
            entry.job = std::move(*job);
        } else {
            // Whatever is neither job nor timing marks is read as a form, including a file without
            // a "kind", as save() writes for forms.
            entry.form = formFrom(object);
        }
        result.kept.push_back(std::move(entry));
    }
    return result;
}

} // namespace vantrel::forms
