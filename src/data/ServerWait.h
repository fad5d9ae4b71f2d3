#pragma once

#include <functional>
#include <memory>
#include <string>

namespace vantrel::data {

// What the program waits for on a team database's server, so that a window
// can say it to the analyst.
enum class WaitFor {
    Connecting, // the server to take the connection
    Answer,     // the server to answer a request
    Analysis,   // another program to finish changing the analysis being written
    Analyses,   // other programs to finish changing the table
    Commit,     // the server to confirm that a change is stored
    Settling,   // the server to tell whether a change cut off by a lost link was stored
};

// One wait that has lasted a moment already; it ends when the object is destroyed.
class ServerWait {
public:
    virtual ~ServerWait() = default;
    // Called every few dozen milliseconds while the wait goes on; false once
    // the analyst has chosen to stop waiting.
    virtual bool keepWaiting() = 0;
};

// Starts the window's side of a wait on the server (named as captions name
// it); nullptr when nothing is to be shown. Only called for waits that did not
// end at once.
using WaitHook =
    std::function<std::unique_ptr<ServerWait>(WaitFor what, const std::string& server)>;

} // namespace vantrel::data
