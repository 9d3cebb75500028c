// A private mutter, GNOME's compositor, for a test: a Wayland compositor
// only (no Xwayland), nested in a window of a private Xvfb. Headless, mutter
// 43 shows its screen and takes input only through PipeWire's screen casts
// and remote desktops, which need a PipeWire daemon, a portal's D-Bus
// conversation and a stream reader; nested, its screen is an X window that a
// screenshot of the X server shows, and whose pointer and keys, given with
// xdotool, reach its clients as a user's. So the X11 tests' own server,
// connection and tool serve it.
#ifndef E2E_MUTTER_H
#define E2E_MUTTER_H

#include "ChildProcess.h"
#include "WaylandCompositor.h"
#include "XClient.h"
#include "Xvfb.h"

#include <filesystem>
#include <memory>
#include <string>

namespace e2e {

class Mutter : public WaylandCompositor {
public:
    // Whether mutter and the tools are installed; the missing one's
    // package in `missing` when not.
    static bool Installed(std::string* missing);
    // Starts the X server and mutter in `folder`, and waits until mutter
    // takes clients and shows its screen. Null, with the reason in `error`,
    // when it does not.
    static std::unique_ptr<Mutter> Start(const std::filesystem::path& folder, std::string* error);
    ~Mutter() override;
    Mutter(const Mutter&) = delete;
    Mutter& operator=(const Mutter&) = delete;

    std::map<std::string, std::optional<std::string>> ClientEnv() const override;
    Surface Screenshot() override;
    // Looks again whenever the X server reports a change in mutter's window.
    Surface ScreenshotWhen(const std::function<bool(cairo_surface_t*)>& condition,
                           const Deadline& deadline) override;
    bool Click(int x, int y, bool park = true) override;
    bool Type(const std::vector<std::string>& keys) override;
    void Kill() override;

private:
    Mutter() = default;

    std::filesystem::path fFolder;
    std::string fRuntime;
    std::unique_ptr<Xvfb> fServer;
    std::unique_ptr<XClient> fClient;
    std::unique_ptr<ChildProcess> fSession;  // dbus-run-session, whose child is mutter
    Window fScreen = 0;                      // mutter's window on the X server
    pid_t fMutter = 0;
};

}  // namespace e2e

#endif
