/*
 * Runs a D-Bus session bus for a test and talks to it through command line tools. Start must
 * succeed first: it prepares the folders and the configuration, launches the daemon and keeps the
 * address it prints. Environment then hands that address to each later program, which is how the
 * launcher, gdbus and dbus-send find this bus. StartAccessibilityLauncher comes next, since
 * SetStatus and Status call the name it waits for. Run carries out the short-lived commands.
 */
#include "PrivateBus.h"

#include "PrivateBusConfig.h"

#include <sys/stat.h>

#include <filesystem>

namespace kit::test {
namespace {

const char kDaemon[] = "/usr/bin/dbus-daemon";
const char kSend[] = "/usr/bin/dbus-send";
const char kGdbus[] = "/usr/bin/gdbus";
const char kLauncher[] = "/usr/libexec/at-spi-bus-launcher";

std::string Seconds(Timeout timeout) {
    // Rounds milliseconds up to whole seconds, so 1500 gives 2 and 1 gives 1 rather than a timeout
    // of 0.
    return std::to_string((timeout.count() + 999) / 1000);
}

}  // namespace

// Keeps a reference, so the folder must outlive this object.
PrivateBus::PrivateBus(const TempFolder& folder) : fFolder(folder) {}

std::vector<std::string> PrivateBus::Environment() const {
    // Built afresh at each call, so it follows fAddress. In these lines `/` binds before `+`: the
    // path is joined first, then put after the variable's name.
    std::vector<std::string> environment = {
        "PATH=/usr/bin:/bin",
        "LANG=C.UTF-8",
        "HOME=" + fFolder / "home",
        "XDG_RUNTIME_DIR=" + fFolder / "run",
        "XDG_CONFIG_HOME=" + fFolder / "config",
        "XDG_CACHE_HOME=" + fFolder / "cache",
        "XDG_DATA_HOME=" + fFolder / "data",
        // The launcher keeps what it is told in memory, not in the user's settings.
        "GSETTINGS_BACKEND=memory",
    };
    // Empty until Start has read the address, so the daemon itself is launched without this
    // variable.
    if (!fAddress.empty())
        environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + fAddress);
    return environment;
}

std::string PrivateBus::Errors() const {
    return ReadFile(fFolder / "errors");
}

bool PrivateBus::Start(std::string* why) {
    // Checked up front, so a missing tool is reported by its name and not as a bus that failed to
    // start.
    for (const char* program : {kDaemon, kSend, kGdbus, kLauncher}) {
        if (access(program, X_OK) != 0) {
            *why = std::string(program) + " is missing (./build.sh test installs it)";
            return false;
        }
    }
    for (const char* name : {"home", "run", "config", "cache", "data"})
        std::filesystem::create_directories(fFolder / name);
    // The runtime folder is expected to be open to its owner alone.
    chmod((fFolder / "run").c_str(), 0700);
    WriteFile(fFolder / "bus.conf", PrivateBusConfig("unix:path=" + fFolder / "bus"));

    // With --nofork the daemon stays the very process that was spawned, so fDaemon holds the bus
    // itself; --print-address makes it write the address that is read next.
    fDaemon = std::make_unique<Spawned>(
        std::vector<std::string>{kDaemon, "--config-file=" + fFolder / "bus.conf",
                                 "--print-address", "--nofork"},
        Environment(), fFolder / "errors");
    // The printed line serves as the sign that the bus is up. Not started, no line within kWait
    // and an empty line all count as failure.
    const std::optional<std::string> address =
        fDaemon->Started() ? fDaemon->ReadLine(kWait) : std::nullopt;
    if (!address || address->empty()) {
        *why = "dbus-daemon did not start: " + Errors();
        return false;
    }
    fAddress = *address;
    return true;
}

bool PrivateBus::StartAccessibilityLauncher(std::string* why) {
    fLauncher = std::make_unique<Spawned>(std::vector<std::string>{kLauncher}, Environment(),
                                          fFolder / "errors");
    // A started process does not own its name yet; `gdbus wait` blocks until org.a11y.Bus has an
    // owner and exits with an error on timeout.
    if (!fLauncher->Started() ||
        !Run({kGdbus, "wait", "--session", "--timeout", Seconds(kWait), "org.a11y.Bus"})) {
        *why = "the launcher did not take org.a11y.Bus: " + Errors();
        return false;
    }
    return true;
}

bool PrivateBus::SetStatus(const std::string& property, bool value) {
    // --print-reply makes dbus-send wait for the answer and fail on an error reply, so its exit
    // status tells whether the value was set.
    return Run({kSend, "--session", "--print-reply",
                "--reply-timeout=" + std::to_string(kWait.count()), "--dest=org.a11y.Bus",
                "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                "string:" + property, std::string("variant:boolean:") + (value ? "true" : "false")})
        .has_value();
}

std::optional<bool> PrivateBus::Status(const std::string& property) {
    const std::optional<std::string> reply = Run(
        {kSend, "--session", "--print-reply", "--reply-timeout=" + std::to_string(kWait.count()),
         "--dest=org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties.Get",
         "string:org.a11y.Status", "string:" + property});
    if (!reply)
        return std::nullopt;
    // Searches the printed reply for the value with its type, so an answer of another type gives
    // nullopt and not false.
    if (reply->find("boolean true") != std::string::npos)
        return true;
    if (reply->find("boolean false") != std::string::npos)
        return false;
    return std::nullopt;
}

std::optional<std::string> PrivateBus::Run(const std::vector<std::string>& argv) {
    Spawned program(argv, Environment(), fFolder / "errors");
    std::string output;
    // Output that is empty still counts as a result when the program exits with 0; nullopt is kept
    // for failure.
    if (!program.Started() || program.Finish(kWait, &output) != 0)
        return std::nullopt;
    return output;
}

}  // namespace kit::test
