/*
 * Gives the application layer its display operations through one stateless link object, which asks
 * GetDisplay afresh on each call.
 */
#include "interface/WindowServerLink.h"

#include "app/AppServerLink.h"
#include "graphics/CairoPainter.h"
#include "server/Display.h"

namespace kit {

namespace {

class DisplayLink final : public AppServerLink {
public:
    // Without a display it returns false before setting bitmap smoothing; otherwise scale 1 passes
    // false and scale 2 true.
    bool Connect(std::string* problem) override {
        Display* display = GetDisplay(problem);
        if (display == nullptr)
            return false;
        // Pictures are recorded before windows show: they must know now.
        SetSmoothBitmapScaling(display->Scale() > 1);
        return true;
    }

    std::string SharedScreen() override {
        Display* display = GetDisplay();
        return display != nullptr ? display->SharedScreen() : "";
    }

    std::string LaunchToken() override {
        Display* display = GetDisplay();
        return display != nullptr ? display->LaunchToken() : "";
    }

    // Without a display the token is dropped silently.
    void UseLaunchToken(const std::string& token) override {
        if (Display* display = GetDisplay())
            display->UseLaunchToken(token);
    }
};

}  // namespace

void ConnectWindowServer() {
    // Static, so the address handed over stays valid after this function returns.
    static DisplayLink link;
    SetAppServerLink(&link);
}

}  // namespace kit
