#pragma once

#include "TimingMarks.h"
#include "data/timing/TimingStore.h"
#include "model/timing/TimingStudy.h"

#include <QJsonObject>
#include <QRect>
#include <QString>

#include <optional>

// The marks of a timing study the system ended the run on before they were
// saved: as the analyst left them, with the stored study they were typed over
// (so that their Save in a later run changes that study, checked against what
// the analyst saw) and the video they were marked on.
namespace vantrel::forms::timing {

struct KeptTiming {
    MarkState marks;
    // Nothing: a study not stored yet.
    std::optional<model::timing::TimingStudy> shown;
    data::timing::Link link = data::timing::Link::Analysis;
    QString video; // the file open, absolute; empty for none
    bool stopwatch = false;
    double clockMs = 0; // the stopwatch's time
    Hand hand = Hand::Left;
    QRect region;
    QString method;
    friend bool operator==(const KeptTiming&, const KeptTiming&) = default;
};

// Every number and text as it was, to the last bit and byte.
QJsonObject toJson(const KeptTiming& kept);
// Nothing when the object is not kept marks.
std::optional<KeptTiming> keptTimingFromJson(const QJsonObject& object);

} // namespace vantrel::forms::timing
