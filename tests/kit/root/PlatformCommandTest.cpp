/*
 * Checks that a command started with system() is looked up in the platform's folders and not on
 * the host's PATH. Decoys named after host commands stand first on the host's PATH and leave a
 * marker file when run, so a missing marker shows that none was reached. The shutdown command
 * itself is run only after its name is known to lead to the kit's own program.
 */
#include "root/PlatformCommand.h"

#include "TempBootVolume.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;

using kit::test::ReadFile;

// The body needs no interpreter line of its own. The permissions are replaced by read, write and
// execute for the owner, without which the shell could not run the script.
void WriteScript(const fs::path& path, const std::string& body) {
    kit::test::WriteFile(path, "#!/bin/sh\n" + body);
    fs::permissions(path, fs::perms::owner_all);
}

// A boot volume and a host folder of decoy commands, put first on the host's PATH.
class PlatformCommand : public ::testing::Test {
protected:
    void SetUp() override {
        oldPath_ = getenv("PATH") ? getenv("PATH") : "";
        for (const char* name : {"shutdown", "reboot", "poweroff", "ls"})
            WriteScript(root_ / "host-bin" / name,
                        "touch '" + (root_ / "decoy-ran").string() + "'\n");
        // Being first, the decoys would win over the real commands in any lookup that used this
        // PATH, so a failing test does not reach the host's own reboot.
        setenv("PATH", ((root_ / "host-bin").string() + ":" + oldPath_).c_str(), 1);
    }

    void TearDown() override { setenv("PATH", oldPath_.c_str(), 1); }

    // Where the shell finds `name` in the platform's environment.
    std::string Resolve(const std::string& name) {
        // system() returns only a status, so the shell's answer travels through a file, removed
        // after each call.
        fs::path out = root_ / "resolved";
        int status = system(("command -v " + name + " > '" + out.string() + "'").c_str());
        std::string found = ReadFile(out);
        fs::remove(out);
        // The text keeps the line feed that the shell prints after the path; a name that is not
        // found gives "".
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? found : "";
    }

    kit::test::TempFolder folder_;
    // Refers into folder_, which must therefore stay declared before it.
    const fs::path& root_ = folder_.Path();
    kit::test::TempBootVolume boot_;
    std::string oldPath_;
};

TEST_F(PlatformCommand, PathHoldsOnlyThePlatformFolders) {
    fs::path out = root_ / "path";
    // The shell expands $PATH, not the test, and printf adds no line feed, so the file can be
    // compared exactly.
    ASSERT_EQ(system(("printf %s \"$PATH\" > '" + out.string() + "'").c_str()), 0);
    std::string path = ReadFile(out);
    EXPECT_EQ(path, kit::PlatformCommandPath());
    std::stringstream folders(path);
    std::string folder;
    int count = 0;
    while (std::getline(folders, folder, ':')) {
        count++;
        EXPECT_EQ(folder.find("host-bin"), std::string::npos) << folder;
        for (const char* host : {"/bin", "/sbin", "/usr/bin", "/usr/sbin", "/usr/local/bin"})
            EXPECT_NE(folder, host);
    }
    EXPECT_EQ(count, 3);
}

// A boot folder whose name holds ':' would otherwise put the folders on
// either side of it, perhaps the host's, on the search path.
TEST_F(PlatformCommand, ABootFolderWithAColonStaysOffThePath) {
    const std::string boot = getenv("MORAVEL_BOOT");
    // Joined into a search path unchecked, this one value would read as two folders, the first
    // holding the decoys.
    const std::string injected = (root_ / "host-bin").string() + ":" + boot;
    setenv("MORAVEL_BOOT", injected.c_str(), 1);
    const std::string path = kit::PlatformCommandPath();
    // Resolved while the altered variable is still set; the old value returns before the checks.
    const std::string resolved = Resolve("shutdown");
    setenv("MORAVEL_BOOT", boot.c_str(), 1);

    EXPECT_EQ(path.find("host-bin"), std::string::npos) << path;
    EXPECT_EQ(path.find(':'), std::string::npos) << path;  // the kit's own folder alone
    EXPECT_NE(resolved, "");
    EXPECT_EQ(resolved.find("host-bin"), std::string::npos) << resolved;
    EXPECT_FALSE(fs::exists(root_ / "decoy-ran"));
}

TEST_F(PlatformCommand, HostCommandsCannotBeReached) {
    // shutdown is absent because the kit has a command of that name; halt and systemctl have no
    // decoy and must be missing all the same.
    for (const char* name : {"reboot", "poweroff", "ls", "halt", "systemctl"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Resolve(name), "");
        int status = system(name);
        ASSERT_TRUE(WIFEXITED(status));
        // 127 is the shell's status for a command it cannot find.
        EXPECT_EQ(WEXITSTATUS(status), 127);
    }
    EXPECT_FALSE(fs::exists(root_ / "decoy-ran"));
}

TEST_F(PlatformCommand, ShutdownRecordsTheRequestAndRestartsNothing) {
    // Make sure the name leads to the kit's own command before running it.
    std::string path = kit::PlatformCommandPath();
    // The kit's own folder is the first on the path, so the expected answer is the text before the
    // first colon plus "/shutdown".
    ASSERT_EQ(Resolve("shutdown"), path.substr(0, path.find(':')) + "/shutdown\n");

    ASSERT_EQ(system("shutdown"), 0);
    ASSERT_EQ(system("shutdown -r"), 0);
    std::string log = ReadFile(boot_.Host("var/log/shutdown-requests"));
    std::stringstream lines(log);
    std::string first, second, extra;
    ASSERT_TRUE(std::getline(lines, first));
    ASSERT_TRUE(std::getline(lines, second));
    // Two runs must leave exactly two lines, so a third read has to fail.
    EXPECT_FALSE(std::getline(lines, extra));
    EXPECT_NE(first.find("restart requested"), std::string::npos) << first;
    EXPECT_EQ(first.substr(4, 1) + first.substr(10, 1), "-T") << first;  // 2026-12-13T...
    EXPECT_NE(second.find("restart requested -r"), std::string::npos) << second;
    EXPECT_FALSE(fs::exists(root_ / "decoy-ran"));
}

TEST_F(PlatformCommand, RunsCommandsOfTheUsersPlatformFolder) {
    WriteScript(boot_.Host("home/config/bin/hello"),
                "echo \"$1\" > \"$MORAVEL_BOOT/said\"\nexit 3\n");
    // The script shows that the argument, the MORAVEL_BOOT variable and the exit code 3 all get
    // through.
    int status = system("hello there");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(ReadFile(boot_.Host("said")), "there\n");
    // With a null command system() tells whether a shell is available, nonzero meaning yes.
    EXPECT_NE(system(nullptr), 0);
}

}  // namespace
