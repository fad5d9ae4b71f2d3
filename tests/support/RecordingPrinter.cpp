/*
 * Turns printer calls into entries of a shared log. Each setter changes a copy of the current
 * settings and hands it to record(), which appends it and makes it the new state; output calls log
 * the state as it stands and then move the pen back to the left edge. Counters in the log follow
 * the opening, release and documents of the printers that share it.
 */
#include "RecordingPrinter.h"

namespace vantrel::testing {

using Call = RecordingPrinter::Call;

QList<RecordingPrinter::Entry> RecordingPrinter::Log::outputs() const {
    QList<Entry> result;
    for (const Entry& entry : entries)
        if (entry.call == Call::Line || entry.call == Call::EmptyLine ||
            entry.call == Call::EndDocument)
            result.append(entry);
    return result;
}

int RecordingPrinter::Log::documentsEnded() const {
    int count = 0;
    for (const Entry& entry : entries)
        count += entry.call == Call::EndDocument ? 1 : 0;
    return count;
}

RecordingPrinter::RecordingPrinter(std::shared_ptr<Log> log) : m_log(std::move(log)) {
    ++m_log->printersOpened;
    // Numbering goes on across printers: after two ended documents in the log, a new printer
    // starts with document 2.
    m_state.document = m_log->documentsEnded();
}

RecordingPrinter::~RecordingPrinter() {
    ++m_log->printersReleased;
}

void RecordingPrinter::record(Call call, const QString& text) {
    record(call, m_state, text);
}

// The next entry's index equals the current size, so failAtCall = 2 refuses the third call.
// Nothing is appended then, so later calls are refused too; -1 never matches.
void RecordingPrinter::record(Call call, const Entry& settings, const QString& text) {
    // A failing call changes nothing, as on a printer that refuses it.
    if (m_log->entries.size() == m_log->failAtCall)
        throw platform::PrinterError("the recording printer fails here");
    m_state = settings;
    Entry entry = settings;
    entry.call = call;
    entry.text = text;
    m_log->entries.append(entry);
}

void RecordingPrinter::setPageCoordinates(double left, double top, double right, double bottom) {
    Entry next = m_state;
    next.coordinates = QRectF(QPointF(left, top), QPointF(right, bottom));
    record(Call::PageCoordinates, next);
}

void RecordingPrinter::setFontSize(double points) {
    Entry next = m_state;
    next.fontSize = points;
    record(Call::FontSize, next);
}

void RecordingPrinter::setBold(bool bold) {
    Entry next = m_state;
    next.bold = bold;
    record(Call::Bold, next);
}

void RecordingPrinter::setCurrentX(double x) {
    Entry next = m_state;
    next.x = x;
    record(Call::CurrentX, next);
}

void RecordingPrinter::printLine(const QString& text) {
    record(Call::Line, text);
    m_state.x = m_state.coordinates.left();
}

void RecordingPrinter::printEmptyLine() {
    record(Call::EmptyLine);
    m_state.x = m_state.coordinates.left();
}

void RecordingPrinter::endDocument() {
    record(Call::EndDocument);
    m_state.x = m_state.coordinates.left();
    // Raised after recording, so the end itself still carries the number of the document it
    // closes.
    ++m_state.document;
}

QSizeF RecordingPrinter::printableInches() const {
    return m_log->printable;
}

void RecordingPrinter::printDrawing(double width, double height, Drawing draw) {
    (void)draw;
    Entry next = m_state;
    next.size = QSizeF(width, height);
    record(Call::Drawing, next);
    // The size belongs to this one drawing; left in the state, it would show up in later entries.
    m_state.size = QSizeF();
    m_state.x = m_state.coordinates.left();
}

void RecordingPrinter::newPage() {
    record(Call::NewPage);
}

} // namespace vantrel::testing
