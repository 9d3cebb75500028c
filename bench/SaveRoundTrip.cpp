/*
 * Times two ways of writing the same settings file, then checks the bytes written. Both ways clear
 * the old file first, so a leftover cannot pass the check, and run a steady clock from just before
 * the launch until the process has ended. One drives Moravel's window with clicks, the other runs
 * a shell command. The time is stored before the content check, so it can be set even when the
 * result is false.
 */
#include "SaveRoundTrip.h"

#include "ChildProcess.h"
#include "FakeInput.h"
#include "ProgramProbe.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace bench {

// Compared byte for byte, final line end included, so it has to change together with
// DriverSettingsContent and the shell command below.
const char kSavedSettings[] = "# This VESA mode was set by Moravel 1.1\nmode 800 600 8\n";

namespace {

using Clock = std::chrono::steady_clock;

const e2e::milliseconds kRunTimeout(30000);
const char kSettingsFolder[] = "/boot/home/config/settings/kernel/drivers";

// In the window: a point on the fifth row of the unscrolled list, and one on
// "Save".
const int kRowX = 60, kRowY = 83;
const int kSaveX = 55, kSaveY = 135;

std::string SettingsFolder(const kit::test::TempFolder& home) {
    return home.Path().string() + kSettingsFolder;  // MORAVEL_BOOT is home/boot
}

// Makes the settings folder and removes the file of an earlier run.
bool FreshFile(const kit::test::TempFolder& home, std::string* path) {
    std::error_code failed;
    std::filesystem::create_directories(SettingsFolder(home), failed);
    *path = SettingsFolder(home) + "/vesa";
    // Removing a file that does not exist is no error, so a first run passes too.
    std::filesystem::remove(*path, failed);
    return !failed;
}

bool HoldsSettings(const std::string& path, const char* who) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    // A file that cannot be opened reads as empty and so fails the comparison.
    if (content.str() == kSavedSettings)
        return true;
    fprintf(stderr, "%s: the settings file holds \"%s\"\n", who, content.str().c_str());
    return false;
}

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

bool MoravelSaveRoundTrip(e2e::XClient& client, const std::string& display,
                          const kit::test::TempFolder& home, const std::string& moravel,
                          double* ms) {
    std::string path;
    if (!FreshFile(home, &path))
        return false;
    // Listed before the launch, so that the new window can be told from those already there, and
    // outside the timed span.
    const std::vector<Window> before = client.TopLevelWindows();
    const Clock::time_point start = Clock::now();
    std::string error;
    std::unique_ptr<e2e::ChildProcess> child =
        e2e::ChildProcess::Launch(QuietLaunch({moravel}, display, home, "Moravel"), &error);
    if (!child) {
        fprintf(stderr, "Moravel: %s\n", error.c_str());
        return false;
    }
    const Window window = WaitForNewWindow(client, before);
    if (window == 0 || !WaitForFirstFrame(client, window)) {
        fprintf(stderr, "Moravel: no window or no frame in time\n");
        return false;
    }
    if (!ClickIn(client.Raw(), window, kRowX, kRowY) ||
        !ClickIn(client.Raw(), window, kSaveX, kSaveY)) {
        fprintf(stderr, "Moravel: its window went away\n");
        return false;
    }
    // The exit code counts only after a normal exit; a process still running after kRunTimeout
    // fails the run.
    if (!child->WaitExit(kRunTimeout) || !child->ExitedNormally() || child->ExitCode() != 0) {
        fprintf(stderr, "Moravel: did not end well after Save\n");
        return false;
    }
    *ms = MsSince(start);
    return HoldsSettings(path, "Moravel");
}

bool ShellSaveRoundTrip(const kit::test::TempFolder& home, double* ms) {
    std::string path;
    if (!FreshFile(home, &path))
        return false;
    e2e::LaunchOptions options;
    // The second "sh" becomes $0 and the path $1, quoted so that spaces in it do no harm. The
    // shell's printf turns each \n into a line end.
    options.argv = {"sh", "-c",
                    "printf '# This VESA mode was set by Moravel 1.1\\nmode 800 600 8\\n' > \"$1\"",
                    "sh", path};
    const Clock::time_point start = Clock::now();
    if (e2e::RunProgram(options, kRunTimeout) != 0) {
        fprintf(stderr, "shell one-liner: failed\n");
        return false;
    }
    *ms = MsSince(start);
    return HoldsSettings(path, "shell one-liner");
}

}  // namespace bench
