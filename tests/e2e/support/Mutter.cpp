/*
 * Runs mutter as a window on a private X server and drives it from the X side. Start brings up the
 * server, a connection to it and the session in that order, then waits for the Wayland socket, the
 * window and its first paint. Programs under test connect through the socket that ClientEnv names,
 * while captures go over the X connection and input goes through xdotool to the same server.
 * Captures, clicks and Kill rely on the window and process id that Start stores last.
 */
#include "Mutter.h"

#include "FolderWatch.h"
#include "InPath.h"
#include "TempFolder.h"
#include "Timeouts.h"

#include <signal.h>

#include <system_error>

namespace e2e {

namespace fs = std::filesystem;
using kit::test::ReadFile;

namespace {

// The launch argument, the path Start waits for and ClientEnv must all agree on this name.
const char kSocket[] = "wayland-mutter";
// The size of its one virtual monitor, and so of its window.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

}  // namespace

bool Mutter::Installed(std::string* missing) {
    return AllInPath({{"mutter", "mutter"},
                      {"dbus-run-session", "dbus-daemon"},
                      {"Xvfb", "xvfb"},
                      {"xdotool", "xdotool"}},
                     missing);
}

std::unique_ptr<Mutter> Mutter::Start(const fs::path& folder, std::string* error) {
    // Returning null also destroys the caller's half-built Mutter, whose destructor ends a session
    // already launched.
    auto fail = [&](const std::string& why) {
        if (error != nullptr)
            *error = why;
        return nullptr;
    };
    std::unique_ptr<Mutter> mutter(new Mutter);
    mutter->fFolder = folder / "mutter";
    mutter->fRuntime = mutter->fFolder / "run";
    if (const std::string why = MakeCompositorFolders(mutter->fFolder); !why.empty())
        return fail("cannot make mutter's folders: " + why);

    mutter->fServer = Xvfb::Start(error, XvfbOptions{24, kWidth, kHeight});
    if (!mutter->fServer)
        return nullptr;
    mutter->fClient = XClient::Connect(mutter->fServer->Name(), error);
    if (!mutter->fClient)
        return nullptr;

    // Its own session bus, which it will not start without; its settings
    // and files in the test's folder.
    LaunchOptions launch;
    // The "--" ends dbus-run-session's own options; what follows is the command it runs.
    launch.argv = {"dbus-run-session",  "--",   "mutter", "--nested", "--wayland", "--no-x11",
                   "--wayland-display", kSocket};
    const fs::path home = mutter->fFolder;
    // The mode comes out as "1024x768", from the constants that also size the X server and place
    // the parked pointer.
    launch.env = {
        {"DISPLAY", mutter->fServer->Name()},
        {"XDG_RUNTIME_DIR", mutter->fRuntime},
        {"HOME", home.string()},
        {"XDG_CONFIG_HOME", (home / "config").string()},
        {"XDG_CACHE_HOME", (home / "cache").string()},
        {"XDG_DATA_HOME", (home / "data").string()},
        {"GSETTINGS_BACKEND", "memory"},
        {"MUTTER_DEBUG_DUMMY_MODE_SPECS", std::to_string(kWidth) + "x" + std::to_string(kHeight)},
        // It draws with Mesa's software GL, on one thread: the tests run
        // beside each other, and each would take every core.
        {"LP_NUM_THREADS", "1"},
        {"WAYLAND_DISPLAY", std::nullopt},
        {"WAYLAND_SOCKET", std::nullopt},
        {"DBUS_SESSION_BUS_ADDRESS", std::nullopt}};
    launch.stderrPath = mutter->fFolder / "mutter.log";
    mutter->fSession = ChildProcess::Launch(launch, error);
    if (!mutter->fSession)
        return nullptr;

    FolderWatch runtime(mutter->fRuntime);
    // One deadline covers the socket, the window and the paint: each later wait gets only what the
    // earlier ones left.
    const Deadline deadline(kit::test::kWait);
    const fs::path socket = mutter->fRuntime + "/" + kSocket;
    // The condition also holds once the session has ended, so the socket is looked for again to
    // tell a start from an exit.
    if (!runtime.Valid() ||
        !runtime.WaitUntil(
            [&] { return fs::exists(socket) || mutter->fSession->WaitExit(milliseconds(0)); },
            deadline) ||
        !fs::exists(socket))
        return fail("mutter did not start: " + ReadFile(mutter->fFolder / "mutter.log"));

    // Its screen, once it is painted; the keyboard goes where it is.
    XClient& x = *mutter->fClient;
    mutter->fScreen =
        x.WaitForWindow([&](Window window) { return x.NetWmName(window) == "mutter"; },
                        milliseconds(deadline.RemainingMs()));
    if (mutter->fScreen == 0)
        return fail("mutter showed no window: " + ReadFile(mutter->fFolder / "mutter.log"));
    if (!x.WaitForPaint(mutter->fScreen, milliseconds(deadline.RemainingMs())))
        return fail("mutter painted nothing: " + ReadFile(mutter->fFolder / "mutter.log"));
    // The launched child is dbus-run-session, so mutter's own process id has to come from its
    // window.
    const std::vector<unsigned long> pid = x.Property32(mutter->fScreen, "_NET_WM_PID");
    if (pid.size() != 1)
        return fail("mutter's window names no process");
    mutter->fMutter = static_cast<pid_t>(pid[0]);
    // Type names no window, so its keys reach mutter only while this window has the focus.
    x.Focus(mutter->fScreen);
    return mutter;
}

Mutter::~Mutter() {
    // Null when Start failed before the launch. Ending the session here, before the members go,
    // keeps the X server up until mutter has been told to stop.
    if (fSession)
        fSession->Terminate(kit::test::kWait / 4);
}

std::map<std::string, std::optional<std::string>> Mutter::ClientEnv() const {
    // The display is a bare socket name, which clients look up in XDG_RUNTIME_DIR, so the two
    // belong together.
    return {{"WAYLAND_DISPLAY", kSocket},
            {"XDG_RUNTIME_DIR", fRuntime},
            {"WAYLAND_SOCKET", std::nullopt},
            {"DISPLAY", std::nullopt},
            {"KIT_DISPLAY_BACKEND", std::nullopt}};
}

Surface Mutter::Screenshot() {
    return fClient->Capture(fScreen);
}

Surface Mutter::ScreenshotWhen(const std::function<bool(cairo_surface_t*)>& condition,
                               const Deadline& deadline) {
    // Stays null when no content is accepted in time.
    Surface accepted;
    fClient->WaitForContent(
        fScreen,
        [&](cairo_surface_t* screen) {
            if (!condition(screen))
                return false;
            // Surface gives up one reference when destroyed, so it needs one of its own; the
            // pixels are shared, not copied.
            accepted = Surface(cairo_surface_reference(screen));
            return true;
        },
        milliseconds(deadline.RemainingMs()));
    return accepted;
}

bool Mutter::Click(int x, int y, bool park) {
    // Parked in the screen's far corner: mutter draws its pointer into its
    // screen, where it would hide what is under it.
    const std::string screen = std::to_string(fScreen);
    // Coordinates count from the corner of mutter's window, and one xdotool run does the steps in
    // order: move, click, then park if asked.
    std::vector<std::string> args = {"mousemove",       "--window", screen, std::to_string(x),
                                     std::to_string(y), "click",    "1"};
    if (park) {
        // The last pixel is (1023, 767), as coordinates start at 0.
        args.insert(args.end(), {"mousemove", "--window", screen, std::to_string(kWidth - 1),
                                 std::to_string(kHeight - 1)});
    }
    return Xdotool(fServer->Name(), args);
}

bool Mutter::Type(const std::vector<std::string>& keys) {
    // X's key names are xkb's.
    std::vector<std::string> args = {"key"};
    args.insert(args.end(), keys.begin(), keys.end());
    return Xdotool(fServer->Name(), args);
}

void Mutter::Kill() {
    // Signalling fSession would hit the wrapper instead of mutter. Start sets fMutter before it
    // hands the object out, which matters because kill with 0 signals the caller's own process
    // group.
    kill(fMutter, SIGKILL);
    // Its session ends with it.
    fSession->WaitExit(kit::test::kWait);
}

}  // namespace e2e
