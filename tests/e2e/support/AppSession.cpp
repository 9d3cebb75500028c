/*
 * Builds a test session in stages: a folder that stands for the boot volume, an X server, a client
 * connection to it, then the program. A stage that fails returns at once, and the half-built
 * session cleans up what it had started. The window and input methods need a launched program or a
 * live server, so they come after Prepare and Launch and before StopServer. Members are destroyed
 * in reverse order of declaration: the program goes before its X server, and the folder last.
 */
#include "AppSession.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace e2e {

namespace {

const char* kSettingsFolder = "/boot/home/config/settings/kernel/drivers";

}  // namespace

std::unique_ptr<AppSession> AppSession::Start(const std::string& program,
                                              const std::vector<std::string>& args,
                                              std::string* error) {
    std::unique_ptr<AppSession> session = Prepare(error);
    if (!session || !session->Launch(program, args, {}, error))
        return nullptr;
    return session;
}

std::unique_ptr<AppSession> AppSession::Prepare(std::string* error, const XvfbOptions& server) {
    std::unique_ptr<AppSession> session(new AppSession);
    std::error_code failed;
    // Makes the parents too, so the "/boot" folder that Launch hands to the program exists from
    // here on. With the error code passed, a failure is reported instead of thrown.
    std::filesystem::create_directories(session->BootPath(kSettingsFolder), failed);
    if (failed) {
        if (error != nullptr)
            *error = "cannot make the boot volume folder: " + failed.message();
        return nullptr;
    }
    session->fServer = Xvfb::Start(error, server);
    if (!session->fServer)
        return nullptr;
    session->fClient = XClient::Connect(session->fServer->Name(), error);
    if (!session->fClient)
        return nullptr;
    return session;
}

bool AppSession::Launch(const std::string& program, const std::vector<std::string>& args,
                        const std::map<std::string, std::optional<std::string>>& env,
                        std::string* error) {
    LaunchOptions options;
    options.argv = {program};
    options.argv.insert(options.argv.end(), args.begin(), args.end());
    options.env = env;
    // Assigned, so it replaces any DISPLAY in `env`; the emplace calls below keep an entry that
    // the caller has set.
    options.env["DISPLAY"] = fServer->Name();
    // On X11 even when the tests run in a Wayland session.
    options.env.emplace("WAYLAND_DISPLAY", std::nullopt);
    options.env.emplace("WAYLAND_SOCKET", std::nullopt);
    // The caller may name another boot volume folder, or none.
    options.env.emplace("MORAVEL_BOOT", BootPath("/boot"));
    options.stderrPath = fFolder / "stderr";
    options.stdoutPath = fFolder / "stdout";
    fProcess = ChildProcess::Launch(options, error);
    return fProcess != nullptr;
}

std::string AppSession::BootPath(const std::string& platformPath) const {
    // Joined as strings because the platform path is absolute: "/boot/home" becomes the folder's
    // path followed by "/boot/home", where a filesystem path join would drop the folder.
    return fFolder.Path().string() + platformPath;
}

std::string AppSession::Stderr() const {
    // Opened afresh on each call, so later output is seen; a file that cannot be opened gives an
    // empty string.
    std::ifstream in(fFolder / "stderr");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Window AppSession::WaitForWindow(milliseconds timeout) {
    return fClient->WaitForWindowOf(fProcess->Pid(), timeout);
}

Window AppSession::WaitForOtherWindow(Window first, milliseconds timeout) {
    return fClient->WaitForWindow(
        [&](Window window) {
            if (window == first)
                return false;
            std::vector<unsigned long> pid = fClient->Property32(window, "_NET_WM_PID");
            // The size check comes first, so a window without the property is passed over and
            // pid[0] is not read.
            return pid.size() == 1 && pid[0] == static_cast<unsigned long>(fProcess->Pid());
        },
        timeout);
}

bool AppSession::Click(Window window, int x, int y, int button, int times) {
    // No --sync: it would wait for a move that never comes when the pointer
    // is there already. The server takes the move before the clicks anyway.
    return Xdotool(DisplayName(), {"mousemove", "--window", std::to_string(window),
                                   std::to_string(x), std::to_string(y), "click", "--delay", "0",
                                   "--repeat", std::to_string(times), std::to_string(button)});
}

bool AppSession::Keys(Window window, const std::vector<std::string>& keys) {
    // The key command names no window, so the keys go to whichever has the focus.
    fClient->Focus(window);
    std::vector<std::string> args = {"key", "--clearmodifiers"};
    args.insert(args.end(), keys.begin(), keys.end());
    return Xdotool(DisplayName(), args);
}

void AppSession::StopServer() {
    fClient.reset();
    fServer.reset();
}

}  // namespace e2e
