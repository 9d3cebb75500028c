// The real program on a private Xvfb, with its boot volume in a fresh folder:
// the frame of an end-to-end test.
#ifndef E2E_APP_SESSION_H
#define E2E_APP_SESSION_H

#include "ChildProcess.h"
#include "TempFolder.h"
#include "XClient.h"
#include "Xvfb.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

class AppSession {
public:
    // Starts the X server and then `program` with `args` on it, with
    // MORAVEL_BOOT set to a boot volume folder whose driver settings folder
    // exists. Null, with the reason in `error`, when either fails to start.
    static std::unique_ptr<AppSession> Start(const std::string& program,
                                             const std::vector<std::string>& args,
                                             std::string* error = nullptr);
    // The first half of Start: the folder, the boot volume and the X server,
    // so that a test can set up the boot volume before it launches.
    static std::unique_ptr<AppSession> Prepare(std::string* error = nullptr,
                                               const XvfbOptions& server = {});
    // The second half: starts `program` once, with `env` changing its
    // environment beyond DISPLAY; MORAVEL_BOOT is the session's boot volume
    // unless `env` changes it too. False, with the reason in `error`, when it
    // cannot be started.
    bool Launch(const std::string& program, const std::vector<std::string>& args,
                const std::map<std::string, std::optional<std::string>>& env = {},
                std::string* error = nullptr);

    ChildProcess& Process() { return *fProcess; }
    XClient& Client() { return *fClient; }
    const std::string& DisplayName() const { return fServer->Name(); }

    // The host path of a path on the program's boot volume ("/boot/...").
    std::string BootPath(const std::string& platformPath) const;
    // The path of `name` in the session's folder, for the test's own files.
    std::string FolderPath(const std::string& name) const { return fFolder / name; }
    // What the program wrote to standard error so far.
    std::string Stderr() const;

    // The program's window once it is on screen; 0 when none came in time.
    Window WaitForWindow(milliseconds timeout);
    // Another window of the program than `first`, once it is on screen; 0
    // when none came in time.
    Window WaitForOtherWindow(Window first, milliseconds timeout);
    // Moves the pointer to (x, y) in `window` and clicks `button` there,
    // `times` times.
    bool Click(Window window, int x, int y, int button = 1, int times = 1);
    // Gives `window` the keyboard focus and types the keys (xdotool names).
    bool Keys(Window window, const std::vector<std::string>& keys);
    // Stops the X server under the running program; the session's own
    // connection goes first.
    void StopServer();

private:
    AppSession() = default;

    kit::test::TempFolder fFolder;
    std::unique_ptr<Xvfb> fServer;
    std::unique_ptr<XClient> fClient;
    std::unique_ptr<ChildProcess> fProcess;
};

}  // namespace e2e

#endif
