#include "interface/WindowServerLink.h"

#include "app/AppServerLink.h"
#include "server/Display.h"

extern "C" const char kit_window_server_link[] = "display";

namespace kit {

namespace {

class DisplayLink final : public AppServerLink {
public:
    bool Connect(std::string* problem) override { return GetDisplay(problem) != nullptr; }

    std::string SharedScreen() override {
        Display* display = GetDisplay();
        return display != nullptr ? display->SharedScreen() : "";
    }
};

const struct InstallDisplayLink {
    InstallDisplayLink() {
        static DisplayLink link;
        SetAppServerLink(&link);
    }
} sInstallDisplayLink;

}  // namespace

}  // namespace kit
