#pragma once

#include "model/timing/TimingStudy.h"

#include <QObject>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

namespace vantrel::forms {

// Measures the motion inside a rectangle of a video and proposes exertions,
// away from the window (a decoder that crashes on a hostile file must not
// take the analyst's work with it). One run at a time; start() again after
// finished or failed.
class SuggestionRunner : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~SuggestionRunner() override = default;

    // region: pixels of the upright picture; from/to: seconds of the video,
    // the whole video when not given.
    virtual void start(const QString& video, const QRect& region, std::optional<double> from,
                       std::optional<double> to) = 0;
    // Ends a run; neither finished nor failed follows.
    virtual void cancel() = 0;
    virtual bool running() const = 0;

signals:
    void progress(double fraction); // 0 to 1
    void finished(const std::vector<vantrel::model::timing::Exertion>& suggestions,
                  const QString& method);
    void failed(const QString& message); // in the analyst's language
};

} // namespace vantrel::forms
