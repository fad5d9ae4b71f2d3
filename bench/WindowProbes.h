#pragma once

// What the window benchmarks read of the X server and of the process.

#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace vantrel::bench {

// Waits until the X server has done everything asked of it so far, paints included.
inline void syncX() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    xcb_connection_t* connection = x11->connection();
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// The process's peak resident memory in kB (VmHWM), or -1 when it cannot be read.
inline std::int64_t peakResidentKb(const std::string& statusFile = "/proc/self/status") {
    std::ifstream status(statusFile);
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoll(line.substr(6));
    return -1;
}

} // namespace vantrel::bench
