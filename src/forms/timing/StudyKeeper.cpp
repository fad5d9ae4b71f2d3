/*
 * Stands between the timing window and a TimingStore: it stamps studies and stills with an analyst
 * and a UTC time before they are written, and words the outcomes of a save for the analyst. A
 * video is remembered by name, size and hash, which describeVideo gathers and reopen later
 * compares with the file on disk. File names travel as encoded bytes and become text again for
 * messages and captions. Still pictures go through encodeStill on the way in and decodeStill on
 * the way out.
 */
#include "StudyKeeper.h"

#include "StillImage.h"
#include "data/timing/TimingBackends.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace vantrel::forms {

namespace {

using data::timing::DeleteOutcome;
using data::timing::Link;
using data::timing::SaveOutcome;
using model::timing::TimingStudy;

// Names are stored in the file system's own encoding rather than as UTF-8 text. nameOfBytes is the
// inverse, and pathOf must use the same encoding so that hashing opens the same file that
// QFileInfo looks at.
std::string bytesOfName(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    return std::string(name.constData(), static_cast<std::size_t>(name.size()));
}

QString nameOfBytes(const std::string& bytes) {
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// Whole seconds in ISO form, with the Z that marks UTC, so times from machines in different zones
// can be compared.
std::string nowUtc() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
}

// A name of nothing but spaces counts as empty. LOGNAME is consulted when USER is not set at all;
// a USER that is set but empty is used as it is, and with neither set the result is empty.
std::string analystOr(const QString& analyst) {
    if (!analyst.trimmed().isEmpty())
        return analyst.trimmed().toStdString();
    const QString user = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME"));
    return user.toStdString();
}

std::filesystem::path pathOf(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    return std::filesystem::path(
        std::string(name.constData(), static_cast<std::size_t>(name.size())));
}

} // namespace

// The store must not be null, because the methods dereference m_store without a check. The
// beside() functions therefore return null instead of building a keeper when there is no backend.
StudyKeeper::StudyKeeper(std::unique_ptr<data::timing::TimingStore> store)
    : m_store(std::move(store)) {
}

StudyKeeper::~StudyKeeper() = default;

std::unique_ptr<StudyKeeper> StudyKeeper::beside(data::Store& store) {
    auto backend = data::timing::timingBackendBeside(store);
    if (!backend)
        return nullptr;
    return std::make_unique<StudyKeeper>(
        std::make_unique<data::timing::TimingStore>(std::move(backend)));
}

std::unique_ptr<StudyKeeper> StudyKeeper::beside(data::jobs::JobStore& store) {
    auto backend = data::timing::timingBackendBeside(store);
    if (!backend)
        return nullptr;
    return std::make_unique<StudyKeeper>(
        std::make_unique<data::timing::TimingStore>(std::move(backend)));
}

// The edited study is taken by value, so the analyst and time are stamped on a copy and the
// caller's own study keeps its old ones. Callers should go on with the returned study, not with
// the one they passed in.
StudyKeeper::Saved StudyKeeper::save(const TimingStudy* shown, TimingStudy edited,
                                     const QString& analyst) {
    edited.analyst = analystOr(analyst);
    edited.madeAt = nowUtc();
    const data::timing::StudySave result = m_store->saveStudy(shown, edited);
    Saved saved{result.outcome, result.study, {}};
    // On this outcome result.study is the other analyst's version, so its analyst and madeAt name
    // who changed it and when. Outcomes without a branch here leave the message empty.
    if (result.outcome == SaveOutcome::ChangedElsewhere)
        saved.message =
            QCoreApplication::translate(
                "vantrel::forms::timing::StudyKeeper",
                "This timing study was changed by %1 since you opened it, on %2. Nothing was "
                "saved. Replace their study with yours, or keep theirs?")
                .arg(QString::fromStdString(result.study.analyst),
                     QString::fromStdString(result.study.madeAt));
    else if (result.outcome == SaveOutcome::DeletedElsewhere)
        saved.message = QCoreApplication::translate(
            "vantrel::forms::timing::StudyKeeper",
            "This timing study was deleted by someone else since you opened it. "
            "Nothing was saved. Save it again as a new study?");
    return saved;
}

// Analysis and sub-task ids are both plain 64-bit numbers, so the Link passed along is what tells
// the store which of the two is meant.
std::vector<data::timing::StudySummary> StudyKeeper::studiesOf(std::int64_t analysis) {
    return m_store->studiesOf(Link::Analysis, analysis);
}

std::vector<data::timing::StudySummary> StudyKeeper::studiesOfSubtask(std::int64_t subtask) {
    return m_store->studiesOf(Link::Subtask, subtask);
}

// Checks run from cheap to costly and the first that fails decides: existence, then size, then the
// hash of the contents. The study itself is returned in every case once it has loaded, so its
// marks can be shown without the video.
std::optional<StudyKeeper::Reopened>
StudyKeeper::reopen(std::int64_t id, const data::timing::HashProgress& progress) {
    std::optional<TimingStudy> study = m_store->loadStudy(id);
    if (!study)
        return std::nullopt;
    Reopened reopened;
    reopened.study = std::move(*study);
    if (!reopened.study.video)
        return reopened;
    const model::timing::VideoInfo& video = *reopened.study.video;
    reopened.videoPath = nameOfBytes(video.fileName);
    const QFileInfo file(reopened.videoPath);
    if (!file.exists()) {
        reopened.video = VideoState::Missing;
        reopened.message = QCoreApplication::translate(
                               "vantrel::forms::timing::StudyKeeper",
                               "The video \"%1\" of this study was not found. The marks and "
                               "figures are shown without it; open the video where it is now "
                               "to see the frames again.")
                               .arg(reopened.videoPath);
        return reopened;
    }
    // Shared by the size check and the hash check, which mean the same to the analyst. It fills in
    // the outer reopened and returns a copy of it.
    const auto different = [&] {
        reopened.video = VideoState::Different;
        reopened.message = QCoreApplication::translate(
                               "vantrel::forms::timing::StudyKeeper",
                               "The video \"%1\" is not the one this study was made from: its "
                               "contents differ. The marks may not match what it shows.")
                               .arg(reopened.videoPath);
        return reopened;
    };
    // A different size already proves different contents, so a large file need not be read
    // through.
    if (file.size() != video.sizeBytes)
        return different();
    std::error_code error;
    // This can end in three ways: a hash, an error, or neither of them when progress stopped the
    // reading.
    const std::optional<std::string> hash =
        data::timing::sha256OfFile(pathOf(reopened.videoPath), error, progress);
    // Tested before the hash, so that a file that cannot be read is not reported as a different
    // one.
    if (error) {
        reopened.video = VideoState::Unreadable;
        reopened.message =
            QCoreApplication::translate("vantrel::forms::timing::StudyKeeper",
                                        "The video \"%1\" of this study could not be read: %2.")
                .arg(reopened.videoPath, QString::fromStdString(error.message()));
        return reopened;
    }
    // Without a hash there is nothing to compare, and a stopped check goes on to Found on the
    // strength of the equal size.
    if (hash && *hash != video.sha256)
        return different();
    reopened.video = VideoState::Found;
    return reopened;
}

data::timing::StudyDelete StudyKeeper::remove(const TimingStudy& shown) {
    return m_store->deleteStudy(shown);
}

// The file is hashed before anything is filled in, so a caller gets a complete description or
// none. Duration and frame rate are taken from the caller as given, not read from the file.
std::optional<model::timing::VideoInfo>
StudyKeeper::describeVideo(const QString& path, double durationMs, double framesPerSecond,
                           QString* problem, const data::timing::HashProgress& progress) {
    std::error_code error;
    const std::optional<std::string> hash =
        data::timing::sha256OfFile(pathOf(path), error, progress);
    if (!hash) {
        // When hashing was stopped there is no error and problem is left untouched, so a caller
        // that passes in an empty string can tell a stop from a failure.
        if (problem && error)
            *problem = QCoreApplication::translate("vantrel::forms::timing::StudyKeeper",
                                                   "The video \"%1\" could not be read: %2.")
                           .arg(path, QString::fromStdString(error.message()));
        return std::nullopt;
    }
    model::timing::VideoInfo video;
    video.fileName = bytesOfName(path);
    video.sizeBytes = QFileInfo(path).size();
    video.durationMs = durationMs;
    video.framesPerSecond = framesPerSecond;
    video.sha256 = *hash;
    return video;
}

data::timing::StillInfo StudyKeeper::keepStill(const QImage& frame, Link link, std::int64_t id,
                                               model::timing::Instant at, const QString& video,
                                               const QString& analyst) {
    const EncodedStill encoded = encodeStill(frame);
    // Just one of the two ids is set, chosen by link; the other keeps its default. Width and
    // height below are those of the encoded picture after scaling, not of the original frame.
    data::timing::Still still;
    (link == Link::Analysis ? still.info.analysis : still.info.subtask) = id;
    still.info.at = at;
    still.info.videoName = bytesOfName(video);
    still.info.format = encoded.format;
    still.info.width = encoded.size.width();
    still.info.height = encoded.size.height();
    still.info.analyst = analystOr(analyst);
    still.info.madeAt = nowUtc();
    // The length is given explicitly because encoded pictures contain zero bytes, which would
    // otherwise end the copy early.
    still.bytes.assign(encoded.bytes.constData(), static_cast<std::size_t>(encoded.bytes.size()));
    return m_store->addStill(still);
}

std::vector<data::timing::StillInfo> StudyKeeper::stillsOf(Link link, std::int64_t id) {
    return m_store->stillsOf(link, id);
}

// A null image can mean either that the still is no longer stored or that its bytes could not be
// decoded.
QImage StudyKeeper::stillImage(std::int64_t stillId) {
    const std::optional<data::timing::Still> still = m_store->loadStill(stillId);
    return still ? decodeStill(*still) : QImage();
}

DeleteOutcome StudyKeeper::removeStill(const data::timing::StillInfo& shown) {
    return m_store->deleteStill(shown);
}

// Rounds to whole milliseconds before splitting, so the carry reaches the minutes: 59999.6 becomes
// 60000 and reads "01:00.000", not "00:59.1000". Negative times read as zero. Minutes are not
// wrapped into hours, so two hours read "120:00.000".
QString StudyKeeper::clockText(double ms) {
    const auto whole = static_cast<long long>(std::llround(std::max(0.0, ms)));
    return QStringLiteral("%1:%2.%3")
        .arg(whole / 60000, 2, 10, QLatin1Char('0'))
        .arg(whole / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(whole % 1000, 3, 10, QLatin1Char('0'));
}

std::vector<report::ReportStill> StudyKeeper::reportStills(Link link, std::int64_t id,
                                                           const QString& prefix) {
    std::vector<report::ReportStill> stills;
    // The list carries descriptions only and each picture is loaded by its id, so a still deleted
    // in between is skipped rather than failing the whole report.
    for (const data::timing::StillInfo& info : m_store->stillsOf(link, id)) {
        const std::optional<data::timing::Still> still = m_store->loadStill(info.id);
        if (!still)
            continue;
        QImage image = decodeStill(*still);
        if (image.isNull())
            continue;
        // The stored name may be a full path; the caption shows just its last part.
        const QString video = QFileInfo(nameOfBytes(info.videoName)).fileName();
        // A negative frame number means the frame is not known, and the caption then gives the
        // time alone.
        QString caption =
            info.at.frame >= 0
                ? QCoreApplication::translate("vantrel::forms::timing::StudyKeeper",
                                              "Still at %1 (frame %2) of %3")
                      .arg(clockText(info.at.ms), QString::number(info.at.frame), video)
                : QCoreApplication::translate("vantrel::forms::timing::StudyKeeper",
                                              "Still at %1 of %2")
                      .arg(clockText(info.at.ms), video);
        // Both values go into one arg call, which replaces them in a single pass; with chained
        // calls, a "%2" inside the prefix would itself be replaced.
        if (!prefix.isEmpty())
            caption = QCoreApplication::translate("vantrel::forms::timing::StudyKeeper", "%1: %2")
                          .arg(prefix, caption);
        stills.push_back({std::move(image), caption});
    }
    return stills;
}

} // namespace vantrel::forms
