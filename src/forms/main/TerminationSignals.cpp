/*
 * Carries SIGTERM and SIGHUP from the signal handler into the event loop over a socket pair: the
 * handler writes a byte at one end, and a notifier on the other reads it and emits requested.
 * Without the POSIX headers it does nothing.
 */
#include "TerminationSignals.h"

#include <QSocketNotifier>

#if __has_include(<unistd.h>) && __has_include(<sys/socket.h>)
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#define VANTREL_HAS_SIGNALS 1
#endif

namespace vantrel::forms {

#ifdef VANTREL_HAS_SIGNALS
namespace {

int g_pipe[2] = {-1, -1};

// Only what is safe in a signal handler: one byte into the pipe.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_pipe[0], &byte, 1);
}

} // namespace
#endif

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
#ifdef VANTREL_HAS_SIGNALS
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(g_pipe[1], &byte, 1);
        emit requested();
    });
    // The handlers go in last, once the pair and its notifier can take the byte.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
#endif
}

TerminationSignals::~TerminationSignals() {
#ifdef VANTREL_HAS_SIGNALS
    if (!m_notifier)
        return;
    // Default handling comes back before the descriptors close, so that no later signal writes to
    // a closed one.
    signal(SIGTERM, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
#endif
}

} // namespace vantrel::forms
