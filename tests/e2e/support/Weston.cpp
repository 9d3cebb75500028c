/*
 * Runs a headless weston as a child process and takes pictures of it by running
 * weston-screenshooter as one of its clients. Start makes the folders, launches the compositor and
 * returns only once its socket exists in the runtime folder. ClientEnv hands out that same folder
 * and socket name, and Screenshot uses it for its own client too. ScreenshotWhen repeats
 * Screenshot until a picture satisfies the caller.
 */
#include "Weston.h"

#include "FolderWatch.h"
#include "InPath.h"
#include "Timeouts.h"

#include <cairo.h>

#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <system_error>

namespace e2e {

namespace fs = std::filesystem;

namespace {

const char kSocket[] = "wayland-test";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

bool Weston::Installed(std::string* missing) {
    return AllInPath({{"weston", "weston"}, {"weston-screenshooter", "weston"}}, missing);
}

std::unique_ptr<Weston> Weston::Start(const fs::path& folder, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error != nullptr)
            *error = why;
        return nullptr;
    };
    std::unique_ptr<Weston> weston(new Weston);
    weston->fFolder = folder / "weston";
    weston->fRuntime = weston->fFolder / "run";
    if (const std::string why = MakeCompositorFolders(weston->fFolder, {"shots"}); !why.empty())
        return fail("cannot make Weston's folders: " + why);
    {
        // No fading in or out: a screenshot shows windows as they are.
        std::ofstream config(weston->fFolder / "weston.ini");
        // The stream closes at the end of this block, so the file is complete before weston is
        // launched.
        config << "[shell]\nstartup-animation=none\nanimation=none\nclose-animation=none\n"
                  "focus-animation=none\n";
    }

    LaunchOptions launch;
    // The desktop shell, not the kiosk one, whose screenshots came out black.
    // --debug lets the screenshooter in.
    launch.argv = {"weston",
                   "--backend=headless-backend.so",
                   "--use-pixman",
                   "--shell=desktop-shell.so",
                   "--width=1024",
                   "--height=768",
                   "--idle-time=0",
                   "--debug",
                   std::string("--socket=") + kSocket};
    launch.env = {{"HOME", weston->fFolder.string()},
                  {"XDG_RUNTIME_DIR", weston->fRuntime},
                  {"WAYLAND_DISPLAY", std::nullopt},
                  {"WAYLAND_SOCKET", std::nullopt},
                  {"DISPLAY", std::nullopt}};
    launch.stderrPath = weston->fFolder / "weston.log";
    weston->fProcess = ChildProcess::Launch(launch, error);
    if (!weston->fProcess)
        return nullptr;

    FolderWatch runtime(weston->fRuntime);
    const Deadline deadline(kit::test::kWait);
    const fs::path socket = weston->fRuntime + "/" + kSocket;
    // The wait ends on either the socket or weston's exit, so an early failure is reported without
    // using up the deadline. The second look for the socket tells the two apart; on failure the
    // log becomes the reason.
    if (!runtime.Valid() ||
        !runtime.WaitUntil(
            [&] { return fs::exists(socket) || weston->fProcess->WaitExit(milliseconds(0)); },
            deadline) ||
        !fs::exists(socket))
        return fail("weston did not start: " + ReadFile(weston->fFolder / "weston.log"));

    return weston;
}

Weston::~Weston() {
    // Null when Start gave up before a process was running; its early returns destroy the object
    // through here as well.
    if (fProcess)
        fProcess->Terminate(kit::test::kWait / 4);
}

std::map<std::string, std::optional<std::string>> Weston::ClientEnv() const {
    return {{"WAYLAND_DISPLAY", kSocket},
            {"XDG_RUNTIME_DIR", fRuntime},
            {"WAYLAND_SOCKET", std::nullopt},
            {"DISPLAY", std::nullopt},
            {"KIT_DISPLAY_BACKEND", std::nullopt}};
}

Surface Weston::Screenshot() {
    const fs::path shots = fFolder / "shots";
    std::error_code ignored;
    // Old pictures go first, so that a PNG found below can only come from this run.
    for (const auto& entry : fs::directory_iterator(shots, ignored))
        fs::remove(entry.path(), ignored);
    // It writes into the folder it runs in.
    LaunchOptions options;
    // The folder reaches the shell as $0, not as part of the script, so special characters in it
    // are harmless. A failed cd gives a non-zero status, and no picture is looked for.
    options.argv = {"sh", "-c", "cd \"$0\" && exec weston-screenshooter", shots};
    options.env = ClientEnv();
    options.stderrPath = fFolder / "screenshooter.log";
    if (RunProgram(options, kit::test::kWait) != 0)
        return nullptr;
    for (const auto& entry : fs::directory_iterator(shots, ignored)) {
        if (entry.path().extension() == ".png") {
            Surface picture(cairo_image_surface_create_from_png(entry.path().c_str()));
            if (cairo_surface_status(picture.get()) == CAIRO_STATUS_SUCCESS)
                return picture;
        }
    }
    return nullptr;
}

Surface Weston::ScreenshotWhen(const std::function<bool(cairo_surface_t*)>& condition,
                               const Deadline& deadline) {
    // The deadline is checked only between pictures: one begun just before it is still finished,
    // and returned if it satisfies the condition.
    while (!deadline.Passed()) {
        Surface picture = Screenshot();
        if (picture && condition(picture.get()))
            return picture;
    }
    return nullptr;
}

void Weston::Kill() {
    // SIGKILL cannot be caught, so weston gets no chance to shut down in order.
    fProcess->Signal(SIGKILL);
    fProcess->WaitExit(kit::test::kWait);
}

}  // namespace e2e
