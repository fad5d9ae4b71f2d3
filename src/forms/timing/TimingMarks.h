#pragma once

#include "model/timing/TimingStudy.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <optional>
#include <vector>

namespace vantrel::forms::timing {

using model::timing::Exertion;
using model::timing::Hand;
using model::timing::Instant;

// The rows of the timeline: each hand's marks, and the suggestions from the
// motion, which count for nothing until accepted.
enum class Lane { Left, Right, Suggested };

struct MarkState {
    std::vector<Exertion> left;
    std::vector<Exertion> right;
    std::vector<Exertion> suggested;
    Hand suggestedFor = Hand::Left;
    // None: from the start, or to the end, of the video or the clock.
    std::optional<Instant> in;
    std::optional<Instant> out;

    std::vector<Exertion>& lane(Lane lane);
    const std::vector<Exertion>& lane(Lane lane) const;
    std::vector<Exertion>& hand(Hand hand) {
        return lane(hand == Hand::Left ? Lane::Left : Lane::Right);
    }
    friend bool operator==(const MarkState&, const MarkState&) = default;
};

// One mark of one lane.
struct Selection {
    Lane lane = Lane::Left;
    int index = -1;
    bool valid() const { return index >= 0; }
    friend bool operator==(const Selection&, const Selection&) = default;
};

// The marks of a study, changed only through the undo stack: each change is
// the state before and after, which 2,000 marks copy in no time.
class TimingMarks : public QObject {
    Q_OBJECT
public:
    explicit TimingMarks(QObject* parent = nullptr);

    const MarkState& state() const { return m_state; }
    QUndoStack* undoStack() { return &m_undo; }

    // Every change goes through here; nothing when it changes nothing.
    void change(const MarkState& after, const QString& what);
    // Forgets the marks and their history (a new video, another mode).
    void reset();
    // Shows marks kept before (a study reopened, or saved): their history starts here.
    void load(const MarkState& state);

    // A new exertion of a hand; one that overlaps marks of the same hand is
    // merged with them, the hand exerting only once at a time.
    static void add(std::vector<Exertion>& lane, Exertion exertion);

    Selection selection() const { return m_selection; }
    void select(Selection selection);

signals:
    void changed();
    void selectionChanged();

private:
    friend class StateCommand;
    void set(const MarkState& state);

    MarkState m_state;
    QUndoStack m_undo;
    Selection m_selection;
};

} // namespace vantrel::forms::timing
