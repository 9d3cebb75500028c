// A private Weston compositor for a test: headless, with its desktop shell,
// drawing in software, in its own runtime folder; its screenshooter shows
// what it shows. Weston offers no virtual keyboard, so keys cannot be typed
// into it, and no way to ask for its windows.
#ifndef E2E_WESTON_H
#define E2E_WESTON_H

#include "ChildProcess.h"
#include "Deadline.h"
#include "Surface.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace e2e {

class Weston {
public:
    // Whether weston and its tools are installed; the package in `missing`
    // when not.
    static bool Installed(std::string* missing);
    // Starts Weston in `folder` and waits until it takes clients. Null, with
    // the reason in `error`, when not.
    static std::unique_ptr<Weston> Start(const std::filesystem::path& folder, std::string* error);
    ~Weston();
    Weston(const Weston&) = delete;
    Weston& operator=(const Weston&) = delete;

    // What a client's environment needs to reach this compositor; DISPLAY
    // is taken away.
    std::map<std::string, std::optional<std::string>> ClientEnv() const;

    // A picture of the whole screen; null when it cannot be taken. Each is
    // taken at the compositor's next repaint.
    Surface Screenshot();
    // The first picture of the screen, within the deadline, of which
    // `condition` holds: until its shell's client is ready, the screen is
    // black. Null when none came.
    Surface ScreenshotWhen(const std::function<bool(cairo_surface_t*)>& condition,
                           const Deadline& deadline);
    // Ends the compositor at once, as a crash would.
    void Kill();

private:
    Weston() = default;

    std::filesystem::path fFolder;
    std::string fRuntime;
    std::unique_ptr<ChildProcess> fProcess;
};

}  // namespace e2e

#endif
