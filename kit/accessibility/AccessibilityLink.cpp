#include "accessibility/AccessibilityLink.h"

#include "accessibility/AccessibilityRequest.h"
#include "accessibility/AccessibleViews.h"
#include "support/KitFiles.h"

#include <Application.h>

#include <dlfcn.h>
#include <pthread.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kit {

namespace {

constexpr char kBridgeModule[] = "accessibility-bridge.so";
// How long the session may take to say whether it wants accessibility.
constexpr std::chrono::seconds kAskTimeout{2};

// Never deleted: the bridge's thread reads it until the process ends.
AccessibleViews& Views() {
    static AccessibleViews* views = new AccessibleViews;
    return *views;
}

// The application's name as people know it: the last word of its signature
// ("application/x-vnd.Vendor-Name" is Name), else the program's file name.
std::string ApplicationName() {
    std::string name;
    if (be_app != nullptr && be_app->Signature() != nullptr)
        name = be_app->Signature();
    const size_t cut = name.find_last_of("/.-");
    if (cut != std::string::npos)
        name = name.substr(cut + 1);
    if (name.empty())
        name = program_invocation_short_name;
    return name;
}

void* ServeAccessibility(void*) {
    // This thread waits here, blocked, until the session asks, which it
    // may do long after the program started (a screen reader switched on).
    if (!AccessibilityRequestedNowOrLater(kAskTimeout))
        return nullptr;
    // Without the libraries the bridge links (ATK, its bridge, GLib), which
    // a system installs only where it wants them, the program goes on
    // unread, as other toolkits' programs do, and says nothing.
    const std::string path = KitFilesFolder() + "/" + kBridgeModule;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        return nullptr;
    auto start = reinterpret_cast<kit_accessibility_bridge_start_t>(
        dlsym(module, "kit_accessibility_bridge_start"));
    auto run = reinterpret_cast<kit_accessibility_bridge_run_t>(
        dlsym(module, "kit_accessibility_bridge_run"));
    if (start == nullptr || run == nullptr) {
        fprintf(stderr, "%s: accessibility is not available: %s is not the kit's bridge\n",
                program_invocation_short_name, path.c_str());
        return nullptr;
    }
    AccessibleEvents* events = start(&Views());
    if (events == nullptr)
        return nullptr;
    Views().SetEvents(events);
    run();
    return nullptr;
}

// Asked once the first window is on screen, so that neither the question nor
// the bridge stands between the program and its first frame.
void StartServing() {
    Views().SetApplicationName(ApplicationName());
    if (AccessibilityFromEnvironment(
            [](const char* name) -> const char* { return getenv(name); }) == AccessibilityAsk::No)
        return;
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return;
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    const int error = pthread_create(&thread, &attributes, ServeAccessibility, nullptr);
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        fprintf(stderr, "%s: accessibility is not available: %s\n", program_invocation_short_name,
                strerror(error));
    }
}

}  // namespace

void ConnectAccessibility() {
    Views().SetFirstShown(StartServing);
    SetAccessibilityHooks(&Views());
}

}  // namespace kit
