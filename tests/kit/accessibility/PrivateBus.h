// A session bus of a test's own: dbus-daemon listening on a socket in the
// test's folder, every call allowed, no services to start. Optionally with
// the accessibility bus launcher on it, its settings held in memory. Every
// program it runs sees only the folder (home, runtime and settings folders)
// and is killed and reaped with it.
#ifndef KIT_TEST_PRIVATE_BUS_H
#define KIT_TEST_PRIVATE_BUS_H

#include "Spawned.h"
#include "TempFolder.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit::test {

class PrivateBus {
public:
    explicit PrivateBus(const TempFolder& folder);

    // Starts the bus; false, with what went wrong in `why`, when it does not come up.
    bool Start(std::string* why);
    const std::string& Address() const { return fAddress; }

    // Starts the launcher and waits until it owns org.a11y.Bus.
    bool StartAccessibilityLauncher(std::string* why);

    // Sets or reads one of the launcher's org.a11y.Status properties with the
    // bus's own command line tools; false or nullopt when that fails.
    bool SetStatus(const std::string& property, bool value);
    std::optional<bool> Status(const std::string& property);

private:
    std::vector<std::string> Environment() const;
    // Runs a program on the bus to its end: its output, when it exits with 0.
    std::optional<std::string> Run(const std::vector<std::string>& argv);
    std::string Errors() const;

    const TempFolder& fFolder;
    std::string fAddress;
    std::unique_ptr<Spawned> fDaemon;
    std::unique_ptr<Spawned> fLauncher;
};

}  // namespace kit::test

#endif
