#pragma once

#include "data/timing/Sha256.h"
#include "data/timing/TimingStore.h"
#include "report/ReportStills.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace vantrel::data {
class Store;
namespace jobs {
class JobStore;
}
} // namespace vantrel::data

namespace vantrel::forms {

// What the timing window keeps, in the database of the analysis or the job
// it timed. Failures of the database propagate as DatabaseError (errorText
// words them); a write checked against what was shown that finds it changed
// or gone returns that outcome with a message saying so, and writes nothing.
class StudyKeeper {
public:
    explicit StudyKeeper(std::unique_ptr<data::timing::TimingStore> store);
    // Over the connection of the main window's table Strain, or of the jobs
    // window's store; nothing for a store of another kind.
    static std::unique_ptr<StudyKeeper> beside(data::Store& store);
    static std::unique_ptr<StudyKeeper> beside(data::jobs::JobStore& store);
    ~StudyKeeper();

    data::timing::TimingStore& store() noexcept { return *m_store; }

    struct Saved {
        data::timing::SaveOutcome outcome = data::timing::SaveOutcome::Saved;
        // Saved: as stored now (show it as the study from here on).
        // ChangedElsewhere: as the other analyst stored it; saving again with
        // it as shown replaces it. DeletedElsewhere: the study as it was to
        // be saved; saving it with no shown stores it anew.
        model::timing::TimingStudy study;
        QString message; // for the two that wrote nothing, in the analyst's language
    };
    // A new study when shown is null, else the changes from shown (as
    // loaded, or as the last save returned it). Who saved it and when (now)
    // go with it; an empty analyst is the login's user name.
    Saved save(const model::timing::TimingStudy* shown, model::timing::TimingStudy edited,
               const QString& analyst);

    std::vector<data::timing::StudySummary> studiesOf(std::int64_t analysis);
    std::vector<data::timing::StudySummary> studiesOfSubtask(std::int64_t subtask);

    enum class VideoState {
        None,      // a stopwatch study
        Found,     // the file is there and holds the same bytes
        Missing,   // no file at the kept name
        Different, // a file of that name with other bytes (size or hash)
        Unreadable // the file is there but cannot be read
    };
    struct Reopened {
        model::timing::TimingStudy study;
        VideoState video = VideoState::None;
        QString videoPath; // the kept name, as a path
        QString message;   // what the analyst is told; empty when the video was found
    };
    // The study with what became of its video; nothing when it is no longer
    // stored. progress (hashing a large video) may stop the check: the video
    // is then taken as Found when its size is the same.
    std::optional<Reopened> reopen(std::int64_t id,
                                   const data::timing::HashProgress& progress = {});

    data::timing::StudyDelete remove(const model::timing::TimingStudy& shown);

    // What a new study keeps of the video at path: its name's bytes, size,
    // hash, duration and nominal frame rate. Nothing when it cannot be read
    // (problem says why) or when progress stopped the hashing.
    static std::optional<model::timing::VideoInfo>
    describeVideo(const QString& path, double durationMs, double framesPerSecond,
                  QString* problem = nullptr, const data::timing::HashProgress& progress = {});

    // "Keep this frame": the picture scaled and encoded, kept beside the
    // analysis or the sub-task.
    data::timing::StillInfo keepStill(const QImage& frame, data::timing::Link link, std::int64_t id,
                                      model::timing::Instant at, const QString& video,
                                      const QString& analyst);
    std::vector<data::timing::StillInfo> stillsOf(data::timing::Link link, std::int64_t id);
    QImage stillImage(std::int64_t stillId);
    data::timing::DeleteOutcome removeStill(const data::timing::StillInfo& shown);

    // The stills of the analysis or sub-task as a report prints them, each
    // captioned with where in its video it was kept (after `prefix`, when
    // given). A still whose picture cannot be read is left out.
    std::vector<report::ReportStill> reportStills(data::timing::Link link, std::int64_t id,
                                                  const QString& prefix = {});

    // "01:02.345": a time in a video as the window shows it.
    static QString clockText(double ms);

private:
    std::unique_ptr<data::timing::TimingStore> m_store;
};

} // namespace vantrel::forms
