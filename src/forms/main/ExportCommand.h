#pragma once

class QWidget;

namespace vantrel::platform {
class Platform;
}

namespace vantrel::forms {

class DatabaseSession;

// File > Export Analyses...: stores the pending edits first, as a move
// would, asks for the CSV file (proposed in the documents folder), then
// writes every analysis through a cursor of its own, so that the main
// window stays on its row. A large table shows its progress in a dialog that
// can cancel; the file appears only complete. A file that is the open
// database, another database or a database's journal is refused, said.
void exportAnalyses(QWidget* owner, DatabaseSession& session, platform::Platform& platform);

} // namespace vantrel::forms
