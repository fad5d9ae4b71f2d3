#pragma once

#include <QObject>
#include <QTimer>

namespace vantrel::data {
class Cursor;
}

namespace vantrel::forms {

// Reads the rest of a cursor's keys a step at a time while the application
// has nothing else to do, so that a window opens on the first rows of a table
// of any size and the whole count is known soon after. The cursor must
// outlive the reader. A failure stops the reading; the cursor then reads the
// keys it needs when it moves, and reports the failure there.
class KeyReader : public QObject {
    Q_OBJECT
public:
    explicit KeyReader(data::Cursor& cursor, QObject* parent = nullptr);

    bool finished() const;

signals:
    // After each step that read keys.
    void keysRead();

private:
    void step();

    data::Cursor& m_cursor;
    QTimer m_timer;
};

} // namespace vantrel::forms
