#pragma once

#include <QObject>

class QSocketNotifier;

namespace vantrel::forms {

// SIGTERM and SIGHUP (a stop, a closed terminal) turned into a signal of the
// event loop, where the window can still store what it holds. Where the
// system has no such signals it never fires. One at a time.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void requested();

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace vantrel::forms
