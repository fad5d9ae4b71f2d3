#include "WindowTitle.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef _WIN32
#include <windows.h>
#else
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace vantrel::platform {

#ifndef _WIN32
namespace {

// Waits for the server's reply. The 0 makes the server create an atom it does not know yet, and a
// failed request gives XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    // xcb leaves the reply to the caller to free; free() accepts null.
    std::free(reply);
    return result;
}

} // namespace
#endif

QString literalWindowTitle(const QString& title) {
    QString literal = title;
    literal.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return literal;
}

#ifdef _WIN32

// Qt names a window whose title is empty after the application on Windows
// too; the taskbar shows what the native window holds.
void clearWindowTitle(QWidget& window) {
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        return;
    SetWindowTextW(reinterpret_cast<HWND>(window.winId()), L"");
}

#else

void clearWindowTitle(QWidget& window) {
    // Other platforms may offer the interface without an X connection of their own.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t netWmName = atom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    if (netWmName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netWmName, utf8, 8, 0, "");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        0, "");
    xcb_flush(connection);
}

#endif

} // namespace vantrel::platform
