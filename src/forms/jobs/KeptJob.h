#pragma once

#include "JobDraft.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// A job the system ended the run on before it was saved: the draft as the
// analyst left it and the stored job it was typed over, so that its Save in
// a later run is checked against what the analyst saw, not what is stored then.
namespace vantrel::forms::jobs {

struct KeptJob {
    JobDraft draft;
    // Nothing: a new job.
    std::optional<data::jobs::Job> shown;
    QString hint;
};

// Every text and number as it was, to the last byte and bit.
QJsonObject toJson(const KeptJob& kept);
// Nothing when the object is not a kept job.
std::optional<KeptJob> keptJobFromJson(const QJsonObject& object);

// The job as a message names it: "\"Pack\" (Assembly)", or "without a title".
QString jobName(const JobDraft& draft);

} // namespace vantrel::forms::jobs
