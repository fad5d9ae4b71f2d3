/*
 * Keeps the marks as one state that is replaced whole. change() pushes a command onto the undo
 * stack, whose redo() calls set(); undo() calls it too, with the earlier state. reset() and load()
 * empty the stack and call set() directly, so neither can be undone. add() touches no member and
 * edits the lane it is given.
 */
#include "TimingMarks.h"

#include <QUndoCommand>

#include <algorithm>

namespace vantrel::forms::timing {

std::vector<Exertion>& MarkState::lane(Lane which) {
    return which == Lane::Left ? left : which == Lane::Right ? right : suggested;
}

const std::vector<Exertion>& MarkState::lane(Lane which) const {
    return which == Lane::Left ? left : which == Lane::Right ? right : suggested;
}

class StateCommand : public QUndoCommand {
public:
    StateCommand(TimingMarks& marks, MarkState before, MarkState after, const QString& text)
        : QUndoCommand(text), m_marks(marks), m_before(std::move(before)),
          m_after(std::move(after)) {}
    void undo() override { m_marks.set(m_before); }
    void redo() override { m_marks.set(m_after); }

private:
    TimingMarks& m_marks;
    MarkState m_before;
    MarkState m_after;
};

TimingMarks::TimingMarks(QObject* parent) : QObject(parent) {
}

void TimingMarks::change(const MarkState& after, const QString& what) {
    if (after == m_state)
        return;
    // push() takes ownership and runs redo() at once, which is what installs the new state.
    m_undo.push(new StateCommand(*this, m_state, after, what));
}

void TimingMarks::reset() {
    m_undo.clear();
    set(MarkState{});
}

void TimingMarks::load(const MarkState& state) {
    m_undo.clear();
    set(state);
    select({});
}

void TimingMarks::set(const MarkState& state) {
    m_state = state;
    // Done before changed() goes out, so a slot reading selection() never gets an index past the
    // lane's end.
    if (m_selection.valid() &&
        m_selection.index >= static_cast<int>(m_state.lane(m_selection.lane).size()))
        m_selection = {};
    emit changed();
}

void TimingMarks::select(Selection selection) {
    if (selection.valid() &&
        selection.index >= static_cast<int>(m_state.lane(selection.lane).size()))
        selection = {};
    if (selection == m_selection)
        return;
    m_selection = selection;
    emit selectionChanged();
}

void TimingMarks::add(std::vector<Exertion>& lane, Exertion exertion) {
    // Frames decide only when both instants have one; otherwise milliseconds do.
    auto before = [](const Instant& a, const Instant& b) {
        return a.frame >= 0 && b.frame >= 0 ? a.frame < b.frame : a.ms < b.ms;
    };
    if (before(exertion.end, exertion.start))
        std::swap(exertion.start, exertion.end);
    std::vector<Exertion> kept;
    for (const Exertion& e : lane) {
        // Touching is two exertions; overlapping is one.
        const bool overlaps = before(e.start, exertion.end) && before(exertion.start, e.end);
        if (!overlaps) {
            kept.push_back(e);
            continue;
        }
        // The widened exertion meets the marks that follow: adding 15–35 to 10–20 and 30–40 grows
        // to 10–35, then 10–40.
        if (before(e.start, exertion.start))
            exertion.start = e.start;
        if (before(exertion.end, e.end))
            exertion.end = e.end;
    }
    kept.push_back(exertion);
    std::sort(kept.begin(), kept.end(),
              [&](const Exertion& a, const Exertion& b) { return before(a.start, b.start); });
    lane = std::move(kept);
}

} // namespace vantrel::forms::timing
