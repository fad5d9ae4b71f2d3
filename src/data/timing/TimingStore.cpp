/*
 * Checks studies and stills, runs each write as one backend transaction and compares the locked
 * row with what the caller was shown. The writing methods share an order: settle() an earlier
 * commit of unknown outcome, take m_after, then beginWrite(), the change, commit() and
 * scope.done(). A commit() whose outcome is unknown leaves its write in m_unsettled; settle()
 * moves it to m_after once the backend says it was stored, and the next write either goes on from
 * it or drops it. copyTiming() stands apart, working on two backends directly and opening no
 * transaction.
 */
#include "data/timing/TimingStore.h"

#include "data/BackendScopes.h"

#include <map>
#include <utility>

namespace vantrel::data::timing {

namespace {

using Kind = DatabaseError::Kind;
using model::timing::Exertion;
using model::timing::Instant;

// Also how the loops of copyTiming() find their end: a page with fewer ids than this is the last.
constexpr std::size_t kBatch = 500;

[[noreturn]] void refuse(Text::Source problem) {
    throw DatabaseError(Kind::InvalidOperation, 0, Text(problem));
}

// Both set and neither set fail the same comparison, so exactly one link passes; study chooses
// only the wording.
void requireOneLink(const std::optional<std::int64_t>& analysis,
                    const std::optional<std::int64_t>& subtask, bool study) {
    if (analysis.has_value() == subtask.has_value())
        refuse(study ? VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                              "A timing study is kept beside one analysis or one "
                                              "sub-task, not beside both or neither. Nothing was "
                                              "saved.")
                     : VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                              "A still is kept beside one analysis or one "
                                              "sub-task, not beside both or neither. Nothing was "
                                              "saved."));
}

// Time or frame alone can put a before b, and frames count only when both are known. With both at
// 1000 ms, frame 29 is before frame 30, but frame -1 is not. Equal instants are not before each
// other, so an exertion of no length is accepted.
bool before(const Instant& a, const Instant& b) {
    return a.ms < b.ms || (a.frame >= 0 && b.frame >= 0 && a.frame < b.frame);
}

void refuseImpossible(const TimingStudy& study) {
    requireOneLink(study.analysis, study.subtask, true);
    for (const auto* hand : {&study.left, &study.right})
        for (const Exertion& e : *hand)
            if (before(e.end, e.start))
                refuse(VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                              "An exertion of the study ends before it starts. "
                                              "Nothing was saved."));
    if (before(study.observedTo, study.observedFrom))
        refuse(VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                      "The observed period of the study ends before it starts. "
                                      "Nothing was saved."));
}

// A new study has no id to be recognised by, so its link and video stand for it. The marks are
// left out because the analyst may have changed them between the failed save and the repeat.
bool sameNewStudy(const TimingStudy& a, const TimingStudy& b) {
    return a.analysis == b.analysis && a.subtask == b.subtask && a.video == b.video;
}

} // namespace

const char* formatWord(ImageFormat format) noexcept {
    return format == ImageFormat::Png ? "png" : "jpeg";
}

// The match is exact: "JPEG" or "jpg" gives nothing, and the caller has to handle that.
std::optional<ImageFormat> formatOfWord(std::string_view word) noexcept {
    if (word == "jpeg")
        return ImageFormat::Jpeg;
    if (word == "png")
        return ImageFormat::Png;
    return std::nullopt;
}

// What is needed to recognise a repeated write and answer it. The value of what decides which of
// the other fields mean anything; the rest keep their defaults.
struct TimingStore::Unsettled {
    enum class What { SaveStudy, DeleteStudy, AddStill, DeleteStill };
    What what = What::SaveStudy;
    std::optional<TimingStudy> shown; // SaveStudy: nothing for a new one
    TimingStudy sent;
    TimingStudy stored;
    Still sentStill;
    StillInfo storedStill;
    // A study's id or a still's, told apart only by what, so both have to be compared.
    std::int64_t deleted = 0;
};

TimingStore::TimingStore(std::unique_ptr<TimingBackend> backend) : m_backend(std::move(backend)) {
}

TimingStore::~TimingStore() = default;

const std::string& TimingStore::name() const noexcept {
    return m_backend->name();
}

bool TimingStore::readOnly() const noexcept {
    return m_backend->readOnly();
}

bool TimingStore::hasTables() {
    return m_backend->hasTables();
}

// The tables appear with the first write, so their absence is an empty list here and not an error.
std::vector<StudySummary> TimingStore::studiesOf(Link link, std::int64_t id) {
    if (!m_backend->hasTables())
        return {};
    return m_backend->studySummaries(link, id);
}

std::optional<TimingStudy> TimingStore::loadStudy(std::int64_t id) {
    // Keeps the table check and the read of the study with its marks at one moment, so that a save
    // by someone else cannot fall between them.
    const ReadScope<TimingBackend> scope(*m_backend);
    if (!m_backend->hasTables())
        return std::nullopt;
    return m_backend->readStudy(id, false);
}

std::vector<StillInfo> TimingStore::stillsOf(Link link, std::int64_t id) {
    if (!m_backend->hasTables())
        return {};
    return m_backend->stillInfos(link, id);
}

std::optional<Still> TimingStore::loadStill(std::int64_t id) {
    if (!m_backend->hasTables())
        return std::nullopt;
    return m_backend->readStill(id, false, true);
}

void TimingStore::settle() {
    if (!m_unsettled)
        return;
    // When this throws because the server still cannot tell, m_unsettled is untouched and the next
    // write asks again. The record is therefore moved only after the call.
    const bool stored = m_backend->settleCommit();
    std::unique_ptr<Unsettled> last = std::move(m_unsettled);
    m_after.reset();
    if (stored)
        m_after = std::move(last);
}

void TimingStore::commit(std::int64_t txid, Unsettled pending) {
    try {
        m_backend->commit(txid);
    } catch (const DatabaseError& error) {
        // Only an unknown outcome is remembered; after any other failure a repeat is an ordinary
        // new write. The error reaches the caller either way.
        if (error.kind() == Kind::OutcomeUnknown)
            m_unsettled = std::make_unique<Unsettled>(std::move(pending));
        throw;
    }
}

StudySave TimingStore::saveStudy(const TimingStudy* shown, const TimingStudy& edited) {
    refuseImpossible(edited);
    if (m_backend->readOnly())
        m_backend->beginWrite(); // says why nothing can be written
    settle();
    // Taken out of the member, so it serves this one write only, whether or not it matches.
    std::unique_ptr<Unsettled> after = std::move(m_after);
    if (after && after->what == Unsettled::What::SaveStudy &&
        (shown ? after->shown == *shown : !after->shown && sameNewStudy(after->sent, edited))) {
        // Stored already by a write whose outcome the caller was not told.
        TimingStudy again = edited;
        // The caller's id on a new study is ignored, so it must not make an otherwise equal repeat
        // look different.
        again.id = after->sent.id;
        if (again == after->sent)
            return {SaveOutcome::Saved, after->stored};
        // The row already holds the earlier write, so comparing it with the caller's older copy
        // would report the analyst's own save as someone else's. Example: shown A, B sent and
        // stored unnoticed, then C saved with A still shown: the row is compared with B and
        // becomes C. The original shown is passed on so that another cut-off commit can be
        // recognised too.
        return update(after->stored, after->shown, edited);
    }
    if (!shown)
        return insert(edited);
    return update(*shown, *shown, edited);
}

StudySave TimingStore::insert(const TimingStudy& edited) {
    WriteScope<TimingBackend> scope(*m_backend);
    const std::int64_t txid = m_backend->beginWrite();
    m_backend->createTables();
    TimingStudy study = edited;
    study.id = 0;
    const std::int64_t id = m_backend->insertStudy(study, false);
    // Read back before the commit: if the link breaks during it, the stored form with its new id
    // is already in hand for the repeat.
    const TimingStudy stored = *m_backend->readStudy(id, false);
    commit(txid, {Unsettled::What::SaveStudy, std::nullopt, edited, stored, {}, {}, 0});
    scope.done();
    return {SaveOutcome::Saved, stored};
}

StudySave TimingStore::update(const TimingStudy& base,
                              const std::optional<TimingStudy>& shownByCaller,
                              const TimingStudy& edited) {
    WriteScope<TimingBackend> scope(*m_backend);
    const std::int64_t txid = m_backend->beginWrite();
    // Locked before it is compared: another save of it waits for this one.
    const std::optional<TimingStudy> current =
        m_backend->hasTables() ? m_backend->readStudy(base.id, true) : std::nullopt;
    if (!current)
        return {SaveOutcome::DeletedElsewhere, edited};
    // The whole study is compared, marks included, so any difference stops the save. This return
    // and the one above leave without commit() or scope.done().
    if (*current != base)
        return {SaveOutcome::ChangedElsewhere, *current};
    TimingStudy study = edited;
    study.id = base.id;
    // An unchanged study skips the rewrite but still commits and reports Saved.
    if (study != *current)
        m_backend->replaceStudy(study);
    const TimingStudy stored = *m_backend->readStudy(base.id, false);
    commit(txid, {Unsettled::What::SaveStudy, shownByCaller, edited, stored, {}, {}, 0});
    scope.done();
    return {SaveOutcome::Saved, stored};
}

StudyDelete TimingStore::deleteStudy(const TimingStudy& shown) {
    if (m_backend->readOnly())
        m_backend->beginWrite();
    settle();
    std::unique_ptr<Unsettled> after = std::move(m_after);
    TimingStudy base = shown;
    // The repeat of a delete that did go through is answered as Deleted; asking the database would
    // give AlreadyGone.
    if (after && after->what == Unsettled::What::DeleteStudy && after->deleted == shown.id)
        return {DeleteOutcome::Deleted, std::nullopt};
    // The analyst's own save was stored without their knowing, so the row is checked against that
    // version and not the one they still see.
    if (after && after->what == Unsettled::What::SaveStudy && after->shown == shown)
        base = after->stored;
    WriteScope<TimingBackend> scope(*m_backend);
    const std::int64_t txid = m_backend->beginWrite();
    const std::optional<TimingStudy> current =
        m_backend->hasTables() ? m_backend->readStudy(base.id, true) : std::nullopt;
    if (!current)
        return {DeleteOutcome::AlreadyGone, std::nullopt};
    if (*current != base)
        return {DeleteOutcome::ChangedElsewhere, current};
    m_backend->deleteStudy(base.id);
    Unsettled pending;
    pending.what = Unsettled::What::DeleteStudy;
    pending.deleted = shown.id;
    commit(txid, std::move(pending));
    scope.done();
    return {DeleteOutcome::Deleted, std::nullopt};
}

StillInfo TimingStore::addStill(const Still& still) {
    requireOneLink(still.info.analysis, still.info.subtask, false);
    // A picture of exactly kMaxStillBytes (33554432 bytes) is accepted, one byte more is refused.
    if (still.bytes.empty() || still.bytes.size() > kMaxStillBytes || still.info.width <= 0 ||
        still.info.height <= 0)
        refuse(VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                      "The picture is empty or larger than a still may be. "
                                      "Nothing was saved."));
    if (m_backend->readOnly())
        m_backend->beginWrite();
    settle();
    std::unique_ptr<Unsettled> after = std::move(m_after);
    if (after && after->what == Unsettled::What::AddStill) {
        // The picture's bytes take part in this comparison, so a different picture from the same
        // instant is stored as a new still.
        Still again = still;
        again.info.id = after->sentStill.info.id;
        if (again == after->sentStill)
            return after->storedStill;
    }
    WriteScope<TimingBackend> scope(*m_backend);
    const std::int64_t txid = m_backend->beginWrite();
    m_backend->createTables();
    Still copy = still;
    copy.info.id = 0;
    const std::int64_t id = m_backend->insertStill(copy, false);
    // Read without the picture, since only the info is returned and kept.
    const StillInfo stored = m_backend->readStill(id, false, false)->info;
    Unsettled pending;
    pending.what = Unsettled::What::AddStill;
    pending.sentStill = still;
    pending.storedStill = stored;
    commit(txid, std::move(pending));
    scope.done();
    return stored;
}

DeleteOutcome TimingStore::deleteStill(const StillInfo& shown) {
    if (m_backend->readOnly())
        m_backend->beginWrite();
    settle();
    std::unique_ptr<Unsettled> after = std::move(m_after);
    if (after && after->what == Unsettled::What::DeleteStill && after->deleted == shown.id)
        return DeleteOutcome::Deleted;
    WriteScope<TimingBackend> scope(*m_backend);
    const std::int64_t txid = m_backend->beginWrite();
    const std::optional<Still> current =
        m_backend->hasTables() ? m_backend->readStill(shown.id, true, false) : std::nullopt;
    if (!current)
        return DeleteOutcome::AlreadyGone;
    if (current->info != shown)
        return DeleteOutcome::ChangedElsewhere;
    m_backend->deleteStill(shown.id);
    Unsettled pending;
    pending.what = Unsettled::What::DeleteStill;
    pending.deleted = shown.id;
    commit(txid, std::move(pending));
    scope.done();
    return DeleteOutcome::Deleted;
}

TimingCopyCounts copyTiming(TimingBackend& from, TimingBackend& to, const LinkKeys& analysisKey,
                            const LinkKeys& subtaskKey) {
    TimingCopyCounts counts;
    if (!from.hasTables())
        return counts;
    const bool hadTables = to.hasTables();
    // Decided before anything is copied, because the first insert would make the target look
    // occupied. Studies and stills are decided separately.
    const bool keepStudyIds = !hadTables || to.studyIds(0, 1).empty();
    const bool keepStillIds = !hadTables || to.stillIds(0, 1).empty();
    bool made = hadTables;
    // Rewrites the link in place to the target's key and tells whether to copy the record; a link
    // without a key there becomes empty and the record is skipped. The tables are made at the
    // first record that passes, so a copy that finds nothing to take leaves none behind.
    const auto relink = [&](std::optional<std::int64_t>& analysis,
                            std::optional<std::int64_t>& subtask) {
        if (analysis)
            analysis = analysisKey(*analysis);
        else if (subtask)
            subtask = subtaskKey(*subtask);
        if (!analysis && !subtask)
            return false;
        if (!made) {
            to.createTables();
            made = true;
        }
        return true;
    };
    // Pages by the last id seen: 1200 studies come as 500, 500 and 200, while exactly 500 need a
    // second, empty page to end the loop. Skipped records still move the position on.
    for (std::int64_t after = 0;;) {
        const std::vector<std::int64_t> ids = from.studyIds(after, kBatch);
        for (const std::int64_t id : ids) {
            std::optional<TimingStudy> study = from.readStudy(id, false);
            if (!study || !relink(study->analysis, study->subtask))
                continue;
            to.insertStudy(*study, keepStudyIds);
            ++counts.studies;
        }
        if (ids.size() < kBatch)
            break;
        after = ids.back();
    }
    for (std::int64_t after = 0;;) {
        const std::vector<std::int64_t> ids = from.stillIds(after, kBatch);
        for (const std::int64_t id : ids) {
            std::optional<Still> still = from.readStill(id, false, true);
            if (!still || !relink(still->info.analysis, still->info.subtask))
                continue;
            to.insertStill(*still, keepStillIds);
            ++counts.stills;
        }
        if (ids.size() < kBatch)
            break;
        after = ids.back();
    }
    // Needed only where records brought their own ids; without it, ids given later could collide
    // with the copied ones.
    if ((keepStudyIds && counts.studies > 0) || (keepStillIds && counts.stills > 0))
        to.afterCopiesWithIds();
    return counts;
}

} // namespace vantrel::data::timing
