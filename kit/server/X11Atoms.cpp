#include "server/X11Atoms.h"

#include <cstring>

namespace kit {

X11Atoms X11Atoms::Intern(::Display* display) {
    const char* names[] = {
        "WM_PROTOCOLS",        "WM_DELETE_WINDOW",           "UTF8_STRING",
        "_NET_WM_NAME",        "_NET_WM_ICON_NAME",          "_NET_WM_PID",
        "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_DIALOG",
        "_NET_SUPPORTED",      "_NET_ACTIVE_WINDOW",         "_MOTIF_WM_HINTS",
    };
    Atom atoms[sizeof(names) / sizeof(names[0])];
    static_assert(sizeof(atoms) == sizeof(X11Atoms));
    XInternAtoms(display, const_cast<char**>(names), sizeof(names) / sizeof(names[0]), False,
                 atoms);
    X11Atoms interned;
    memcpy(&interned, atoms, sizeof(interned));
    return interned;
}

}  // namespace kit
