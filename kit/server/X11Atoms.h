// The X atoms that the X11 display uses, interned once per connection.
// A new field needs its name in the table in X11Atoms.cpp; the build checks
// that every field is named there once.
#ifndef KIT_SERVER_X11_ATOMS_H
#define KIT_SERVER_X11_ATOMS_H

#include <X11/Xlib.h>

namespace kit {

struct X11Atoms {
    Atom wmProtocols;
    Atom wmDeleteWindow;
    Atom netWmPing;
    Atom utf8String;
    Atom netWmName;
    Atom netWmIconName;
    Atom netWmPid;
    Atom netWmIcon;
    Atom netWmWindowType;
    Atom netWmWindowTypeNormal;
    Atom netWmWindowTypeDialog;
    Atom netWmState;
    Atom netWmStateModal;
    Atom netSupported;
    Atom netActiveWindow;
    Atom motifWmHints;
    Atom netSupportingWmCheck;
    Atom netWorkarea;
    Atom netCurrentDesktop;
    Atom netWmDesktop;
    Atom netWmStateDemandsAttention;
    Atom netWmUserTime;
    Atom netStartupId;
    Atom netStartupInfoBegin;
    Atom netStartupInfo;
    Atom wmClientLeader;
    Atom timestamp;  // a property of our own, changed to learn the server's time

    // All of them, in one round trip.
    static X11Atoms Intern(::Display* display);
};

}  // namespace kit

#endif
