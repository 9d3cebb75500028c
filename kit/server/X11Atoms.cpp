/*
 * Fills an X11Atoms from one table that pairs each atom's name with a pointer to the member that
 * receives it. The table is checked while compiling, so a field left out or listed twice stops the
 * build instead of leaving an atom unset. At run time the names are copied into an array, sent in
 * a single request, and the replies are stored through the member pointers by the same index.
 */
#include "server/X11Atoms.h"

#include <cstddef>
#include <iterator>

namespace kit {

namespace {

struct AtomName {
    const char* name;
    Atom X11Atoms::*field;
};

// Each field next to the name it is interned by.
constexpr AtomName kAtomNames[] = {
    {"WM_PROTOCOLS", &X11Atoms::wmProtocols},
    {"WM_DELETE_WINDOW", &X11Atoms::wmDeleteWindow},
    {"_NET_WM_PING", &X11Atoms::netWmPing},
    {"UTF8_STRING", &X11Atoms::utf8String},
    {"_NET_WM_NAME", &X11Atoms::netWmName},
    {"_NET_WM_ICON_NAME", &X11Atoms::netWmIconName},
    {"_NET_WM_PID", &X11Atoms::netWmPid},
    {"_NET_WM_ICON", &X11Atoms::netWmIcon},
    {"_NET_WM_WINDOW_TYPE", &X11Atoms::netWmWindowType},
    {"_NET_WM_WINDOW_TYPE_NORMAL", &X11Atoms::netWmWindowTypeNormal},
    {"_NET_WM_WINDOW_TYPE_DIALOG", &X11Atoms::netWmWindowTypeDialog},
    {"_NET_WM_STATE", &X11Atoms::netWmState},
    {"_NET_WM_STATE_MODAL", &X11Atoms::netWmStateModal},
    {"_NET_SUPPORTED", &X11Atoms::netSupported},
    {"_NET_ACTIVE_WINDOW", &X11Atoms::netActiveWindow},
    {"_MOTIF_WM_HINTS", &X11Atoms::motifWmHints},
    {"_NET_SUPPORTING_WM_CHECK", &X11Atoms::netSupportingWmCheck},
    {"_NET_WORKAREA", &X11Atoms::netWorkarea},
    {"_NET_CURRENT_DESKTOP", &X11Atoms::netCurrentDesktop},
    {"_NET_WM_DESKTOP", &X11Atoms::netWmDesktop},
    {"_NET_WM_STATE_DEMANDS_ATTENTION", &X11Atoms::netWmStateDemandsAttention},
    {"_NET_WM_USER_TIME", &X11Atoms::netWmUserTime},
    {"_NET_STARTUP_ID", &X11Atoms::netStartupId},
    {"_NET_STARTUP_INFO_BEGIN", &X11Atoms::netStartupInfoBegin},
    {"_NET_STARTUP_INFO", &X11Atoms::netStartupInfo},
    {"WM_CLIENT_LEADER", &X11Atoms::wmClientLeader},
    {"_KIT_TIMESTAMP", &X11Atoms::timestamp},
};

constexpr size_t kAtomCount = std::size(kAtomNames);

// No field named twice, and as many names as fields: each field gets its atom.
constexpr bool EachFieldNamedOnce() {
    for (size_t i = 0; i < kAtomCount; i++) {
        // Starts past i, so an entry is never compared with itself and each pair is compared once.
        for (size_t j = i + 1; j < kAtomCount; j++) {
            if (kAtomNames[i].field == kAtomNames[j].field)
                return false;
        }
    }
    // The struct holds nothing but Atoms, so its size is a count of its fields: 27 entries of 8
    // bytes match 216 bytes. A member of another type would break this sum.
    return kAtomCount * sizeof(Atom) == sizeof(X11Atoms);
}
static_assert(EachFieldNamedOnce(), "every X11Atoms field needs exactly one name in kAtomNames");

}  // namespace

X11Atoms X11Atoms::Intern(::Display* display) {
    char* names[kAtomCount];
    // XInternAtoms takes non-const strings but does not write to them, hence the cast.
    for (size_t i = 0; i < kAtomCount; i++)
        names[i] = const_cast<char*>(kAtomNames[i].name);
    Atom atoms[kAtomCount];
    // False creates names the server does not know yet; True would give None for them.
    XInternAtoms(display, names, (int)kAtomCount, False, atoms);
    X11Atoms interned{};
    for (size_t i = 0; i < kAtomCount; i++)
        interned.*kAtomNames[i].field = atoms[i];
    return interned;
}

}  // namespace kit
