// A private Weston compositor for a test: headless, with its desktop shell,
// drawing in software, in its own runtime folder; its screenshooter shows
// what it shows. Its headless seat has no pointer nor keyboard, and Weston
// offers no virtual ones, so nothing can be clicked or typed into it; nor a
// way to ask for its windows.
#ifndef E2E_WESTON_H
#define E2E_WESTON_H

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

namespace e2e {

class Weston : public WaylandCompositor {
public:
    // Whether weston and its tools are installed; the package in `missing`
    // when not.
    static bool Installed(std::string* missing);
    // Starts Weston in `folder` and waits until it takes clients. Null, with
    // the reason in `error`, when not.
    static std::unique_ptr<Weston> Start(const std::filesystem::path& folder, std::string* error);
    ~Weston() override;
    Weston(const Weston&) = delete;
    Weston& operator=(const Weston&) = delete;

    std::map<std::string, std::optional<std::string>> ClientEnv() const override;
    // Each picture is taken at the compositor's next repaint; until its
    // shell's client is ready, the screen is black.
    Surface Screenshot() override;
    Surface ScreenshotWhen(const std::function<bool(cairo_surface_t*)>& condition,
                           const Deadline& deadline) override;
    // Never: there is no input to give.
    bool Click(int, int, bool) override { return false; }
    bool Type(const std::vector<std::string>&) override { return false; }
    void Kill() override;

private:
    Weston() = default;

    std::filesystem::path fFolder;
    std::string fRuntime;
    std::unique_ptr<ChildProcess> fProcess;
};

}  // namespace e2e

#endif
