/*
 * Builds the compositor selection's name from DISPLAY, then asks the X server for that name's atom
 * and for the selection's owner, waiting for each reply; a step that fails answers false.
 */
#include "Compositor.h"

#include <QByteArray>
#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdlib>

namespace nk {

bool compositorRuns() {
    auto* native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = native ? native->connection() : nullptr;
    if (!connection) return false;
    // The display's default screen: the number after the dot in ":D.S".
    const QByteArray display = qgetenv("DISPLAY");
    // Searching from the last colon skips dots in a host name: ":1.2" gives screen 2, "a.b:0"
    // gives 0.
    const int colon = display.lastIndexOf(':');
    const int dot = display.indexOf('.', colon < 0 ? 0 : colon);
    const int screen = dot >= 0 ? display.mid(dot + 1).toInt() : 0;
    const QByteArray selection = "_NET_WM_CM_S" + QByteArray::number(screen);
    // The 1 asks for an existing atom only, so the question creates none on the server.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(selection.size()), selection.constData()), nullptr);
    if (!atom) return false;
    // An atom nobody interned yet: no manager ever took the selection.
    const xcb_atom_t name = atom->atom;
    std::free(atom);
    if (name == xcb_atom_t(XCB_ATOM_NONE)) return false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, name), nullptr);
    // Read the owner before the reply is freed; a null reply counts as not owned.
    const bool owned = owner && owner->owner != XCB_NONE;
    std::free(owner);
    return owned;
}

}  // namespace nk
