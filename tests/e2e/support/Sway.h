// A private sway compositor for a test: headless, without Xwayland unless
// asked (so that a program cannot fall back to X11 and pass), drawing in
// software, run as an ordinary user with its own runtime folder (sway refuses
// to run as root), and the tools that look at it and act on it as a user:
// swaymsg for its windows and its cursor, grim for their pixels, wtype for
// keys.
#ifndef E2E_SWAY_H
#define E2E_SWAY_H

#include "ChildProcess.h"
#include "Deadline.h"
#include "Surface.h"
#include "WaylandCompositor.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// A window in sway's tree; its content's place in the compositor's units.
struct SwayView {
    std::string appId;
    std::string title;  // line feeds, tabs and backslashes escaped with a backslash
    std::string shell;  // "xdg_shell" for a native client, "xwayland" for an X11 one
    bool focused = false;
    bool urgent = false;
    int x = 0, y = 0, width = 0, height = 0;
};

struct SwayOptions {
    // Of its one output. sway 1.7 offers no fractional scales to clients: at
    // 1.5 it tells them 2, and scales what they draw down.
    double scale = 1;
    int width = 1024, height = 768;
    int refreshHz = 0;  // 0: the compositor's own
    // With Xwayland, started with sway; this user may use it (XwaylandDisplay()).
    bool xwayland = false;
};

class Sway : public WaylandCompositor {
public:
    // Whether sway and the tools are installed; the missing one's package
    // in `missing` when not.
    static bool Installed(std::string* missing);
    // Starts sway in `folder` (made here) and waits until it takes clients.
    // Null, with the reason in `error`, when it does not.
    static std::unique_ptr<Sway> Start(const std::filesystem::path& folder,
                                       const SwayOptions& options, std::string* error);
    ~Sway() override;
    Sway(const Sway&) = delete;
    Sway& operator=(const Sway&) = delete;

    std::map<std::string, std::optional<std::string>> ClientEnv() const override;
    // The absolute path of the compositor's socket.
    std::string SocketPath() const { return fSocket; }
    // The X display of its Xwayland; empty without one.
    std::string XwaylandDisplay() const { return fXwayland; }

    // The windows in its tree now.
    std::vector<SwayView> Views();
    // Waits, within the deadline, until `condition` holds of the windows,
    // looking again whenever a window changes. The windows then.
    std::optional<std::vector<SwayView>> WaitForViews(
        const std::function<bool(const std::vector<SwayView>&)>& condition,
        const Deadline& deadline);
    // Runs a sway command; true when it succeeded.
    bool Command(const std::string& command);
    // The keys come from one virtual keyboard; a click from the seat's
    // cursor, which the seat has as long as its virtual pointer lives.
    bool Type(const std::vector<std::string>& keys) override;
    bool Click(int x, int y, bool park = true) override;
    // Pictures of the whole output, at its scale.
    Surface Screenshot() override;
    Surface ScreenshotWhen(const std::function<bool(cairo_surface_t*)>& condition,
                           const Deadline& deadline) override;
    void Kill() override;

private:
    Sway() = default;
    int Run(const std::vector<std::string>& argv, const std::string& stdoutPath);
    bool StartXwayland(std::string* error);

    std::filesystem::path fFolder;
    std::string fRuntime;
    std::string fSocket;
    std::string fIpc;
    std::string fXwayland;
    std::unique_ptr<ChildProcess> fProcess;
    std::unique_ptr<ChildProcess> fEvents;    // swaymsg following window events
    std::unique_ptr<ChildProcess> fKeyboard;  // a keyboard the seat keeps
    std::unique_ptr<ChildProcess> fPointer;   // and a pointer
    double fScale = 1;
    int fHeight = 0;  // of the output, in its pixels
};

}  // namespace e2e

#endif
