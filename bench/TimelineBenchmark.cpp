// The timing window's timeline painting 2,000 marks: both hands and a row
// of suggestions, the whole video in view, as the analyst sees it after a
// long study.
//
// Ends with one line per goal:
//   goal <name>: <measured> (goal <bound>) met|missed
// The exit code is 1 when a goal is missed. Not a test.

#include "BenchSupport.h"
#include "forms/timing/TimelineWidget.h"
#include "forms/timing/TimingMarks.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <iostream>

using namespace vantrel::forms::timing;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TimingMarks marks;
    MarkState state;
    // An hour at 30 fps: 800 marks of each hand and 400 suggestions.
    const double fps = 30;
    auto mark = [&](std::int64_t from, std::int64_t to) {
        return Exertion{{from, from * 1000 / fps}, {to, to * 1000 / fps}};
    };
    for (std::int64_t i = 0; i < 800; ++i) {
        state.left.push_back(mark(i * 135, i * 135 + 60));
        state.right.push_back(mark(i * 135 + 30, i * 135 + 100));
    }
    for (std::int64_t i = 0; i < 400; ++i)
        state.suggested.push_back(mark(i * 270 + 5, i * 270 + 70));
    marks.change(state, QStringLiteral("marks"));

    TimelineWidget timeline(marks);
    timeline.resize(1600, timeline.sizeHint().height());
    timeline.setLength(3600 * 1000.0);
    QImage canvas(timeline.size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> whole, zoomed;
    for (int round = 0; round < 60; ++round) {
        timeline.setNow(round * 60000.0);
        QElapsedTimer timer;
        timer.start();
        timeline.render(&canvas);
        whole.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    timeline.zoomTo(600000, 120000);
    for (int round = 0; round < 60; ++round) {
        timeline.setNow(600000 + round * 1000.0);
        QElapsedTimer timer;
        timer.start();
        timeline.render(&canvas);
        zoomed.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    const double wholeMs = vantrel::bench::median(whole);
    const double zoomedMs = vantrel::bench::median(zoomed);
    const double worst = *std::max_element(whole.begin(), whole.end());
    std::cout << "timeline 2,000 marks, whole hour: median " << vantrel::bench::fixed(wholeMs, 2)
              << " ms, slowest " << vantrel::bench::fixed(worst, 2)
              << " ms; two minutes in view: " << vantrel::bench::fixed(zoomedMs, 2) << " ms\n";
    return vantrel::bench::reportGoals({
               {"timeline-paint-2000-marks", vantrel::bench::fixed(wholeMs, 2) + " ms",
                "under 16 ms", wholeMs < 16},
               {"timeline-paint-2000-marks-zoomed", vantrel::bench::fixed(zoomedMs, 2) + " ms",
                "under 16 ms", zoomedMs < 16},
           })
               ? 0
               : 1;
}
