// A private virtual X server for one test: Xvfb on the first free display,
// 1024 x 768 at 24 bits unless told, no TCP, optionally with a second screen
// and a window manager managing it. Stopped when the object goes.
#ifndef E2E_XVFB_H
#define E2E_XVFB_H

#include "ChildProcess.h"
#include "TempFolder.h"

#include <memory>
#include <string>

namespace e2e {

enum class WindowManager {
    Absent,
    Openbox,  // of EWMH, with four desktops
    Twm,      // of ICCCM alone, focus following the pointer
};

struct XvfbOptions {
    int depth = 24;  // 8 gives a PseudoColor screen, 16 and 30 true colour
    int width = 1024;
    int height = 768;
    // Started and managing every new window before Start returns.
    WindowManager windowManager = WindowManager::Absent;
    bool secondScreen = false;  // screen 1 (":N.1") beside screen 0, 800 x 600
};

class Xvfb {
public:
    // Null, with the reason in `error`, when no server (or window manager)
    // came up in time.
    static std::unique_ptr<Xvfb> Start(std::string* error = nullptr,
                                       const XvfbOptions& options = {});
    ~Xvfb();

    // The DISPLAY value of the server, such as ":3".
    const std::string& Name() const { return fName; }

private:
    Xvfb() = default;

    kit::test::TempFolder fLogDir;
    std::unique_ptr<ChildProcess> fServer;
    std::unique_ptr<ChildProcess> fWindowManager;
    std::string fName;
};

}  // namespace e2e

#endif
