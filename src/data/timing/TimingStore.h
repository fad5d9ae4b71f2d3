#pragma once

#include "data/DatabaseError.h"
#include "model/timing/TimingStudy.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Timing studies and stills beside the analysis or the sub-task they belong
// to, in tables of their own (TimingStudy, TimingMark, TimingStill) that the
// first saved study or still makes; table Strain and the job tables are never
// touched. The rules are written once, in TimingStore, over a TimingBackend
// that each kind of database implements with its own SQL.
namespace vantrel::data::timing {

using model::timing::TimingStudy;

// What a study or a still is kept beside.
enum class Link { Analysis, Subtask };

// One line of the list of a link's studies.
struct StudySummary {
    std::int64_t id = 0;
    std::optional<std::int64_t> analysis;
    std::optional<std::int64_t> subtask;
    std::optional<std::string> videoName; // none: a stopwatch study
    std::int64_t leftMarks = 0;
    std::int64_t rightMarks = 0;
    std::string analyst;
    std::string madeAt;
    friend bool operator==(const StudySummary&, const StudySummary&) = default;
};

enum class ImageFormat { Jpeg, Png };

// A picture kept from a video (a posture, a grip): everything but its bytes.
struct StillInfo {
    std::int64_t id = 0; // 0: not stored yet
    std::optional<std::int64_t> analysis;
    std::optional<std::int64_t> subtask;
    model::timing::Instant at; // where in the video; frame -1 when it is not known
    std::string videoName;     // bytes as the system gave them
    ImageFormat format = ImageFormat::Jpeg;
    int width = 0;
    int height = 0;
    std::string analyst;
    std::string madeAt; // ISO 8601, UTC
    friend bool operator==(const StillInfo&, const StillInfo&) = default;
};

struct Still {
    StillInfo info;
    std::string bytes; // the encoded picture, as the format says
    friend bool operator==(const Still&, const Still&) = default;
};

// The largest picture kept: far above a 1280-pixel JPEG or PNG.
inline constexpr std::size_t kMaxStillBytes = 32u << 20;

// How a write checked against what was shown went. ChangedElsewhere and
// DeletedElsewhere / AlreadyGone wrote nothing.
enum class SaveOutcome { Saved, ChangedElsewhere, DeletedElsewhere };
enum class DeleteOutcome { Deleted, ChangedElsewhere, AlreadyGone };

struct StudySave {
    SaveOutcome outcome = SaveOutcome::Saved;
    // Saved: the study as stored now, with its id. ChangedElsewhere: the
    // study as another analyst stored it (save again with it as shown to
    // replace it). DeletedElsewhere: the study as it was to be saved.
    TimingStudy study;
};

struct StudyDelete {
    DeleteOutcome outcome = DeleteOutcome::Deleted;
    std::optional<TimingStudy> stored; // ChangedElsewhere: the study as stored now
};

// The SQL of one kind of database. Every statement but those inside a write
// runs on its own; writes run between beginWrite() and commit(). Every
// failure is a DatabaseError. Nothing here decides what may be written.
class TimingBackend {
public:
    virtual ~TimingBackend() = default;

    // How messages name the database.
    virtual const std::string& name() const noexcept = 0;
    virtual bool readOnly() const noexcept = 0;
    virtual bool hasTables() = 0;

    // Reads that see one moment of the database; false (and nothing to end)
    // when a transaction is open already.
    virtual bool beginRead() = 0;
    virtual void endRead() noexcept = 0;
    // One write, all or nothing (ReadOnly when nothing can be written);
    // returns what commit() needs to settle a COMMIT a lost link cut off.
    virtual std::int64_t beginWrite() = 0;
    // Inside a write: the tables, where they are missing.
    virtual void createTables() = 0;
    // OutcomeUnknown when the link broke while the server stored it.
    virtual void commit(std::int64_t txid) = 0;
    virtual void rollback() noexcept = 0;
    // After OutcomeUnknown: whether that write was stored; OutcomeUnknown
    // while the server still cannot tell.
    virtual bool settleCommit() { return false; }

    virtual std::vector<StudySummary> studySummaries(Link link, std::int64_t id) = 0;
    // Up to limit ids above after, ascending.
    virtual std::vector<std::int64_t> studyIds(std::int64_t after, std::size_t limit) = 0;
    // The study with its marks; with lock, inside a write, kept from other
    // writers until the write ends.
    virtual std::optional<TimingStudy> readStudy(std::int64_t id, bool lock) = 0;
    // A new study with its marks; with keepId it keeps study.id. Returns its id.
    virtual std::int64_t insertStudy(const TimingStudy& study, bool keepId) = 0;
    // The study with study.id takes study's values and marks.
    virtual void replaceStudy(const TimingStudy& study) = 0;
    virtual void deleteStudy(std::int64_t id) = 0;

    virtual std::vector<StillInfo> stillInfos(Link link, std::int64_t id) = 0;
    virtual std::vector<std::int64_t> stillIds(std::int64_t after, std::size_t limit) = 0;
    // With bytes the picture too.
    virtual std::optional<Still> readStill(std::int64_t id, bool lock, bool bytes) = 0;
    virtual std::int64_t insertStill(const Still& still, bool keepId) = 0;
    virtual void deleteStill(std::int64_t id) = 0;

    // After copies that kept their ids: ids given later come after them.
    virtual void afterCopiesWithIds() {}
};

// The studies and stills of one database. Reading never writes: a database
// without the tables simply holds none, and a file opened for reading (or a
// login that may only read) reads as well. Every write is one transaction,
// checked against what the analyst was shown: a study or still changed or
// deleted by someone else since is not written over but reported (a typed
// outcome, with what is stored now). On a team database, a write whose
// COMMIT a lost link cut off is settled by asking the server before the next
// write; when it was stored, the same write again (the same study as shown,
// or the same new study) goes on from what it stored instead of storing it
// twice. Figures read back as the very doubles written.
class TimingStore {
public:
    explicit TimingStore(std::unique_ptr<TimingBackend> backend);
    ~TimingStore();
    TimingStore(const TimingStore&) = delete;
    TimingStore& operator=(const TimingStore&) = delete;

    const std::string& name() const noexcept;
    bool readOnly() const noexcept;
    bool hasTables();

    // Oldest first.
    std::vector<StudySummary> studiesOf(Link link, std::int64_t id);
    std::optional<TimingStudy> loadStudy(std::int64_t id);
    // A new study when shown is null (its id is ignored); else the changes
    // from shown, the study as loaded (or as returned by the last save), to
    // edited. Refuses (InvalidOperation, nothing written) a study that is
    // kept beside neither or both of an analysis and a sub-task, or whose
    // exertions end before they start.
    StudySave saveStudy(const TimingStudy* shown, const TimingStudy& edited);
    StudyDelete deleteStudy(const TimingStudy& shown);

    std::vector<StillInfo> stillsOf(Link link, std::int64_t id);
    std::optional<Still> loadStill(std::int64_t id);
    // Stores a new still (its id is ignored) and returns it as stored.
    // Refuses one without bytes, above kMaxStillBytes, or linked as a study may not be.
    StillInfo addStill(const Still& still);
    DeleteOutcome deleteStill(const StillInfo& shown);

private:
    struct Unsettled;
    void settle();
    void commit(std::int64_t txid, Unsettled pending);
    StudySave insert(const TimingStudy& edited);
    // shownByCaller: what a repeat of this write will give as shown.
    StudySave update(const TimingStudy& base, const std::optional<TimingStudy>& shownByCaller,
                     const TimingStudy& edited);

    std::unique_ptr<TimingBackend> m_backend;
    // A write whose COMMIT was cut off, until the server tells; and, once it
    // told it was stored, what the same write again goes on from.
    std::unique_ptr<Unsettled> m_unsettled;
    std::unique_ptr<Unsettled> m_after;
};

// The key a copied analysis or sub-task has in the target, by its key in
// the source; nothing when it was not copied.
using LinkKeys = std::function<std::optional<std::int64_t>(std::int64_t)>;

struct TimingCopyCounts {
    std::int64_t studies = 0;
    std::int64_t stills = 0;
};

// Copies every study and still of from into to, inside transactions the
// caller holds (a snapshot of from, a write of to). Their ids stay when to
// holds none yet; their links follow the analyses and sub-tasks to their
// keys in to, and one whose analysis or sub-task was not copied is left
// out. A source without the tables copies nothing and makes none.
TimingCopyCounts copyTiming(TimingBackend& from, TimingBackend& to, const LinkKeys& analysisKey,
                            const LinkKeys& subtaskKey);

// "jpeg" or "png", as the tables keep it.
const char* formatWord(ImageFormat format) noexcept;
std::optional<ImageFormat> formatOfWord(std::string_view word) noexcept;

} // namespace vantrel::data::timing
