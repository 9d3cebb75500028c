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
    std::unique_ptr<AppSession> session(new AppSession);
    std::error_code failed;
    std::filesystem::create_directories(session->BootPath(kSettingsFolder), failed);
    if (failed) {
        if (error != nullptr)
            *error = "cannot make the boot volume folder: " + failed.message();
        return nullptr;
    }
    session->fServer = Xvfb::Start(error);
    if (!session->fServer)
        return nullptr;
    session->fClient = XClient::Connect(session->fServer->Name(), error);
    if (!session->fClient)
        return nullptr;

    LaunchOptions options;
    options.argv = {program};
    options.argv.insert(options.argv.end(), args.begin(), args.end());
    options.env["DISPLAY"] = session->fServer->Name();
    options.env["MORAVEL_BOOT"] = session->BootPath("/boot");
    options.stderrPath = session->fFolder / "stderr";
    options.stdoutPath = session->fFolder / "stdout";
    session->fProcess = ChildProcess::Launch(options, error);
    if (!session->fProcess)
        return nullptr;
    return session;
}

std::string AppSession::BootPath(const std::string& platformPath) const {
    return fFolder.Path() + platformPath;
}

std::string AppSession::Stderr() const {
    std::ifstream in(fFolder / "stderr");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Window AppSession::WaitForWindow(milliseconds timeout) {
    return fClient->WaitForWindowOf(fProcess->Pid(), timeout);
}

bool AppSession::Click(Window window, int x, int y, int button) {
    return Xdotool(DisplayName(),
                   {"mousemove", "--sync", "--window", std::to_string(window), std::to_string(x),
                    std::to_string(y), "click", std::to_string(button)});
}

bool AppSession::Keys(Window window, const std::vector<std::string>& keys) {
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
