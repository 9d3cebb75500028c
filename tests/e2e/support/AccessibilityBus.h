// A private D-Bus session bus for one test, with the desktop's accessibility
// bus beside it (at-spi-bus-launcher), switched on as a screen reader does or
// left off. Nothing is activated from the host's service files, settings stay
// in memory and every socket is in the test's folder. Everything is stopped
// when the object goes.
#ifndef E2E_ACCESSIBILITY_BUS_H
#define E2E_ACCESSIBILITY_BUS_H

#include "ChildProcess.h"
#include "TempFolder.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace e2e {

class AccessibilityBus {
public:
    // Starts both buses; with `screenReader`, sets org.a11y.Status
    // ScreenReaderEnabled and checks that the status reads as enabled,
    // otherwise checks that it reads as disabled. Null, with the reason in
    // `error`, when any of that fails.
    static std::unique_ptr<AccessibilityBus> Start(bool screenReader, std::string* error = nullptr);
    ~AccessibilityBus();

    // What a program on this session changes in its environment: the bus,
    // the settings and the runtime folder, and no other way to switch
    // accessibility on.
    std::map<std::string, std::optional<std::string>> Environment() const;

    // A boolean property of org.a11y.Status; nothing when it cannot be read.
    std::optional<bool> ReadStatus(const std::string& property);
    // Sets one, as a screen reader does that starts or stops; false when
    // the launcher did not take it.
    bool SetStatus(const std::string& property, bool value);

private:
    AccessibilityBus() = default;

    kit::test::TempFolder fFolder;
    std::string fAddress;
    std::unique_ptr<ChildProcess> fSessionBus;
    std::unique_ptr<ChildProcess> fLauncher;
};

}  // namespace e2e

#endif
