/*
 * Brings up a private session bus and an accessibility launcher on it by running command-line
 * tools instead of speaking D-Bus itself. Start works in strict order: configuration file, bus
 * daemon, its address read from a pipe, launcher, a wait for the launcher's bus name, then the
 * status properties. The launcher and the tools run after it take their settings from Environment,
 * which needs that address. A failed step drops the half-built object, and its destructor stops
 * what is already running.
 */
#include "AccessibilityBus.h"

#include "LineReader.h"
#include "PrivateBusConfig.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace e2e {

namespace {

// The limits apply per step, not to Start as a whole: up to 20 s for the bus address, then up to
// 30 s more for the launcher's name.
const milliseconds kStartTimeout(20000);
const milliseconds kCallTimeout(10000);
const milliseconds kStopTimeout(10000);

const char kLauncher[] = "/usr/libexec/at-spi-bus-launcher";

// Does nothing for a process that was never launched, so the destructor can run on an object that
// Start gave up on halfway.
void Stop(std::unique_ptr<ChildProcess>& process) {
    if (!process)
        return;
    process->Terminate(kStopTimeout);
    process.reset();
}

}  // namespace

std::unique_ptr<AccessibilityBus> AccessibilityBus::Start(bool screenReader, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<AccessibilityBus> {
        if (error != nullptr)
            *error = why;
        return nullptr;
    };
    std::unique_ptr<AccessibilityBus> bus(new AccessibilityBus);
    const std::string config = bus->fFolder / "session.conf";
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before the daemon reads it.
    std::ofstream(config) << kit::test::PrivateBusConfig("unix:dir=" +
                                                         bus->fFolder.Path().string());
    if (mkdir((bus->fFolder / "runtime").c_str(), 0700) != 0)
        return fail(std::string("cannot make the runtime folder: ") + strerror(errno));

    // The bus writes its address and a line feed to the pipe once it
    // accepts connections.
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return fail(std::string("pipe: ") + strerror(errno));
    LineReader address(pipeFds[0]);
    LaunchOptions daemon;
    daemon.argv = {"dbus-daemon", "--config-file=" + config, "--nofork", "--print-address=3"};
    daemon.stderrPath = bus->fFolder / "session-bus.log";
    // Must match --print-address=3 above: the pipe's write end becomes descriptor 3 in the daemon.
    daemon.inherit[pipeFds[1]] = 3;
    std::string why;
    bus->fSessionBus = ChildProcess::Launch(daemon, &why);
    // With this copy left open the pipe would never reach end of file, so a daemon that dies early
    // could not be noticed through it.
    close(pipeFds[1]);
    if (!bus->fSessionBus)
        return fail(why + " (Debian package dbus-daemon)");
    std::optional<std::string> line = address.Next(Deadline(kStartTimeout));
    if (!line || line->empty())
        return fail("the session bus did not come up: " +
                    kit::test::ReadFile(bus->fFolder / "session-bus.log"));
    bus->fAddress = *line;

    // The launcher starts the accessibility bus and serves org.a11y.Status
    // under the name org.a11y.Bus. Without DISPLAY it leaves the X server's
    // root window alone, so that programs find that bus through this one.
    LaunchOptions launcher;
    launcher.argv = {kLauncher};
    launcher.env = bus->Environment();
    launcher.env["DISPLAY"] = std::nullopt;
    launcher.stderrPath = bus->fFolder / "launcher.log";
    bus->fLauncher = ChildProcess::Launch(launcher, &why);
    if (!bus->fLauncher)
        return fail(why + " (Debian package at-spi2-core)");
    // gdbus gives up by itself after 20 s (20000 / 1000), before the outer limit of 30 s ends it.
    LaunchOptions wait;
    wait.argv = {"gdbus",
                 "wait",
                 "--session",
                 "--timeout",
                 std::to_string(kStartTimeout.count() / 1000),
                 "org.a11y.Bus"};
    wait.env = bus->Environment();
    if (RunProgram(wait, kStartTimeout + kCallTimeout) != 0)
        return fail(
            "the accessibility bus did not come up (Debian packages at-spi2-core and "
            "libglib2.0-bin): " +
            kit::test::ReadFile(bus->fFolder / "launcher.log"));

    if (screenReader && !bus->SetStatus("ScreenReaderEnabled", true))
        return fail("cannot set ScreenReaderEnabled (Debian package dbus-bin)");
    // Start sets ScreenReaderEnabled alone, yet both properties must agree with `screenReader`. An
    // unreadable property is an empty optional, which differs from true and from false, so it
    // fails the start even when accessibility should be off.
    for (const char* property : {"IsEnabled", "ScreenReaderEnabled"}) {
        std::optional<bool> value = bus->ReadStatus(property);
        if (value != screenReader)
            return fail(std::string("org.a11y.Status ") + property + " reads " +
                        (value ? (*value ? "true" : "false") : "nothing") + ", not " +
                        (screenReader ? "true" : "false"));
    }
    return bus;
}

AccessibilityBus::~AccessibilityBus() {
    // The launcher takes the accessibility bus, and that its registry, down.
    Stop(fLauncher);
    Stop(fSessionBus);
}

// An entry without a value stands for a variable to remove. Until Start has read the address, the
// first entry is empty and leads to no bus.
std::map<std::string, std::optional<std::string>> AccessibilityBus::Environment() const {
    return {
        {"DBUS_SESSION_BUS_ADDRESS", fAddress},   {"GSETTINGS_BACKEND", "memory"},
        {"XDG_RUNTIME_DIR", fFolder / "runtime"}, {"AT_SPI_BUS_ADDRESS", std::nullopt},
        {"GNOME_ACCESSIBILITY", std::nullopt},    {"NO_AT_BRIDGE", std::nullopt},
    };
}

bool AccessibilityBus::SetStatus(const std::string& property, bool value) {
    LaunchOptions set;
    set.argv = {"dbus-send",
                "--session",
                "--print-reply",
                "--dest=org.a11y.Bus",
                "/org/a11y/bus",
                "org.freedesktop.DBus.Properties.Set",
                "string:org.a11y.Status",
                "string:" + property,
                std::string("variant:boolean:") + (value ? "true" : "false")};
    set.env = Environment();
    // With --print-reply dbus-send waits for the answer, so an error reply shows in the exit
    // status.
    return RunProgram(set, kCallTimeout) == 0;
}

std::optional<bool> AccessibilityBus::ReadStatus(const std::string& property) {
    LaunchOptions get;
    get.argv = {"dbus-send",
                "--session",
                "--print-reply",
                "--dest=org.a11y.Bus",
                "/org/a11y/bus",
                "org.freedesktop.DBus.Properties.Get",
                "string:org.a11y.Status",
                "string:" + property};
    get.env = Environment();
    get.stdoutPath = fFolder / "status";
    if (RunProgram(get, kCallTimeout) != 0)
        return std::nullopt;
    // The reply's one line of content: "   variant       boolean true".
    const std::string reply = kit::test::ReadFile(fFolder / "status");
    if (reply.find("boolean true") != std::string::npos)
        return true;
    if (reply.find("boolean false") != std::string::npos)
        return false;
    return std::nullopt;
}

}  // namespace e2e
