/*
 * Checks where the boot volume's folder lies and how platform paths under /boot turn into host
 * paths on it. The folder is taken from MORAVEL_BOOT, then XDG_DATA_HOME, then HOME, and last from
 * the user database, with a relative or empty value passed over at each step. The variables are
 * set before each lookup, since the answer depends on the environment at that moment. The test of
 * the messages runs in a child, where it can replace standard error and the variables.
 */
#include "root/BootVolume.h"

#include <gtest/gtest.h>

#include "ChildRun.h"
#include "ScopedEnvironment.h"
#include "TempFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <optional>

namespace {

using Environment = kit::test::ScopedEnvironment;

// The user's home folder as the user database has it.
std::string DatabaseHome() {
    // getpwuid() gives null when the user has no entry; the empty string returned then stops the
    // test below at its first assertion.
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr ? entry->pw_dir : "";
}

TEST(BootVolume, FolderComesFromTheEnvironment) {
    const std::string home = DatabaseHome();
    // Searching backwards from position 0 can match only there, so this asks whether the path
    // starts with a slash.
    ASSERT_EQ(home.rfind('/', 0), 0u) << "the user database has no absolute home: " << home;
    // A home of "/" is dropped before joining, or the expected path would start with two slashes.
    const std::string fromDatabase = (home == "/" ? "" : home) + "/.local/share/moravel/boot";
    struct Case {
        const char* boot;
        const char* xdg;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/tmp/vol", "/data", "/home/u", "/tmp/vol"},
        {"/tmp/vol/", nullptr, "/home/u", "/tmp/vol"},
        {nullptr, "/data", "/home/u", "/data/moravel/boot"},
        {"", "/data/", "/home/u", "/data/moravel/boot"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/share/moravel/boot"},
        {nullptr, "", "/home/u", "/home/u/.local/share/moravel/boot"},
        {nullptr, "relative/data", "/home/u", "/home/u/.local/share/moravel/boot"},
        // One rule for both: a relative value is ignored.
        {"relative/vol", "/data", "/home/u", "/data/moravel/boot"},
        {"./vol", nullptr, "/home/u", "/home/u/.local/share/moravel/boot"},
        {nullptr, nullptr, "relhome", fromDatabase.c_str()},
        {nullptr, nullptr, "", fromDatabase.c_str()},
        {nullptr, nullptr, nullptr, fromDatabase.c_str()},
        {nullptr, "/data", "relhome", "/data/moravel/boot"},
    };
    for (const Case& c : cases) {
        // A std::string can't be built from null, so a null value is traced as "-".
        SCOPED_TRACE(std::string(c.boot ? c.boot : "-") + " " + (c.xdg ? c.xdg : "-") + " " +
                     (c.home ? c.home : "-"));
        Environment env;
        env.Set("MORAVEL_BOOT", c.boot);
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        EXPECT_EQ(kit::BootVolumeFolder(), c.folder);
    }
}

// Each variable that is ignored is said so, once, on standard error.
TEST(BootVolume, IgnoredVariablesAreSaidOnce) {
    kit::test::TempFolder folder;
    const std::string errPath = folder.Path() / "stderr";
    const ChildRunResult run = RunInChild(
        [&] {
            const int fd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // dup2() returns the new descriptor, so 2 means standard error now goes to the file.
            return fd >= 0 && dup2(fd, 2) == 2;
        },
        [] {
            setenv("MORAVEL_BOOT", "relvol", 1);
            unsetenv("XDG_DATA_HOME");
            setenv("HOME", "relhome", 1);
            // Three calls must leave just two lines, one for each ignored variable.
            for (int i = 0; i < 3; i++)
                kit::BootVolumeFolder();
            return 0;
        });
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(kit::test::ReadFile(errPath),
              std::string(program_invocation_short_name) +
                  ": MORAVEL_BOOT=relvol is not an absolute path; it is ignored\n" +
                  program_invocation_short_name +
                  ": HOME=relhome is not an absolute path; it is ignored\n");
}

TEST(BootVolume, MapsPathsOnTheVolumeAndRefusesOthers) {
    Environment env;
    env.Set("MORAVEL_BOOT", "/vol");
    struct Case {
        const char* platform;
        // Climbing above /boot refuses a path even if it comes back: "/boot/home/../../boot/x"
        // fails, while "/boot/home/../beos/bin" only climbs to /boot and maps.
        const char* host;  // null when refused
    } cases[] = {
        {"/boot/home/config/settings/kernel/drivers/vesa",
         "/vol/home/config/settings/kernel/drivers/vesa"},
        {"/boot", "/vol"},
        {"/boot/", "/vol"},
        {"//boot//home/./config/", "/vol/home/config"},
        {"/boot/home/../beos/bin", "/vol/beos/bin"},
        {"/boot/..", nullptr},
        {"/boot/../etc/passwd", nullptr},
        {"/boot/home/../../etc/passwd", nullptr},
        {"/boot/home/../../boot/x", nullptr},
        {"/etc/passwd", nullptr},
        {"/bootleg/x", nullptr},
        {"boot/home", nullptr},
        {"", nullptr},
        {"/", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform);
        // A marker value shows that a refused path leaves the output string untouched.
        std::string host = "unchanged";
        int error = kit::MapPlatformPath(c.platform, &host);
        if (c.host != nullptr) {
            EXPECT_EQ(error, 0);
            EXPECT_EQ(host, c.host);
        } else {
            EXPECT_EQ(error, EINVAL);
            EXPECT_EQ(host, "unchanged");
        }
    }
}

}  // namespace
