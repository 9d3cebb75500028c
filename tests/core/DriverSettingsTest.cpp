/*
 * Checks WritePrefs() on a temporary boot volume: the content it writes, what becomes of an older
 * file, and the error and path it reports on failure. The mode goes in through the global
 * selectedMode, and the outcome is read from the returned FileStatus and from the files on the
 * volume. The failure tests near the end set up their own surroundings, such as a file size limit
 * in a forked child, a private mount or an ordinary user, and then check that the old file is
 * intact.
 */
#include "DriverSettings.h"
#include "ModeTable.h"
#include "OrdinaryUser.h"
#include "PrivateMount.h"
#include "TempBootVolume.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using kit::test::ReadFile;
using kit::test::WriteFile;

const char kSettings[] = "home/config/settings/kernel/drivers/vesa";
// Spelled out here instead of being taken from the program, so that a changed header fails these
// tests.
const char kHeader[] = "# This VESA mode was set by Moravel 1.1\n";

class DriverSettings : public ::testing::Test {
protected:
    fs::path Host(const std::string& relative) const { return fVolume.Host(relative); }
    fs::path Settings() const { return Host(kSettings); }

    // Every name in the settings folder, so that a left-over temporary file shows.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        // The order of a directory listing is unspecified. The tests compare with a single name,
        // so no sorting is needed.
        for (const auto& entry : fs::directory_iterator(Settings().parent_path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // The mode stays in the global after the call, so a test that saves without this helper has to
    // set it itself.
    static FileStatus Save(int mode) {
        selectedMode = mode;
        return WritePrefs();
    }

    kit::test::TempBootVolume fVolume;
};

TEST_F(DriverSettings, WritesExactlyTheHeaderAndTheModeLine) {
    // Covers the first row, a middle one, a high one and -1 for no selection. -1 gives the same
    // line as mode 2, which another test saves: 640 480 8.
    struct Case {
        int mode;
        const char* line;
    } cases[] = {{7, "mode 1024 768 16\n"},
                 {-1, "mode 640 480 8\n"},
                 {11, "mode 1600 1200 16\n"},
                 {0, "mode 640 400 8\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        FileStatus status = Save(c.mode);
        ASSERT_TRUE(status.Ok()) << status.Describe();
        EXPECT_EQ(ReadFile(Settings()), std::string(kHeader) + c.line);
        // The save also leaves its line in the global modeString, without the line end that the
        // file has.
        EXPECT_EQ(modeString + "\n", c.line);
    }
}

TEST_F(DriverSettings, CreatesMissingFoldersOnAFreshVolume) {
    // Makes sure that the save itself has to create the folders, from the top one down.
    ASSERT_FALSE(fs::exists(Host("home")));
    ASSERT_TRUE(Save(4).Ok());
    EXPECT_EQ(ReadFile(Settings()), std::string(kHeader) + "mode 800 600 8\n");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"vesa"});
}

TEST_F(DriverSettings, ReplacesALongerFileWhole) {
    // The old file is over 4096 bytes and the new one 55 (a header of 40 and a line of 15), so
    // writing over the start without cutting the rest would leave a tail.
    WriteFile(Settings(), std::string(kHeader) + "mode 1600 1200 16\n# a note\nmode 1 2 3\n" +
                              std::string(4096, 'x'));
    ASSERT_TRUE(Save(2).Ok());
    EXPECT_EQ(ReadFile(Settings()), std::string(kHeader) + "mode 640 480 8\n");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"vesa"});
}

TEST_F(DriverSettings, TwoSavesEqualOneWithTheLaterMode) {
    ASSERT_TRUE(Save(9).Ok());
    ASSERT_TRUE(Save(5).Ok());
    std::string twice = ReadFile(Settings());
    // The third save starts with no file, so equal contents show that nothing of mode 9 or of the
    // earlier file got into the second one.
    fs::remove(Settings());
    ASSERT_TRUE(Save(5).Ok());
    EXPECT_EQ(twice, ReadFile(Settings()));
}

TEST_F(DriverSettings, KeepsThePermissionBitsOfTheOldFile) {
    WriteFile(Settings(), "old\n");
    // These bits are 0640, unlike the 0600 or 0644 that a new file commonly gets, so a replacement
    // has to take them over from the old file.
    fs::permissions(Settings(),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(Save(1).Ok());
    EXPECT_EQ(fs::status(Settings()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(DriverSettings, AFileInTheWayOfAFolderIsReportedAndChangesNothing) {
    WriteFile(Host("home/config"), "not a folder\n");
    FileStatus status = Save(7);
    EXPECT_EQ(status.error, ENOTDIR);
    // The path names the component that is in the way, not the settings file that was to be
    // written.
    EXPECT_EQ(status.path, Host("home/config").string());
    EXPECT_NE(status.Describe().find(Host("home/config").string()), std::string::npos);
    EXPECT_EQ(ReadFile(Host("home/config")), "not a folder\n");
    EXPECT_FALSE(fs::exists(Host("home/config/settings")));
}

TEST_F(DriverSettings, ASettingsPathThatIsAFolderIsReported) {
    // The entry inside makes the folder non-empty, and its survival shows that the save did not
    // clear the path to make room.
    fs::create_directories(Settings() / "inside");
    FileStatus status = Save(7);
    EXPECT_EQ(status.error, EISDIR);
    EXPECT_EQ(status.path, Settings().string());
    EXPECT_TRUE(fs::is_directory(Settings() / "inside"));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"vesa"});
}

// A write that fails part-way (the file size limit stops it after a few
// bytes) leaves the old file byte for byte and no temporary file.
TEST_F(DriverSettings, AWriteThatFailsPartWayLeavesTheOldFile) {
    const std::string old = std::string(kHeader) + "mode 1280 1024 16\n";
    WriteFile(Settings(), old);

    // The limit applies to a whole process, and a lowered hard limit cannot be raised again
    // without privilege, so the save runs in a child.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends the process. Once it is ignored, the write fails with EFBIG
        // instead, and the save can report it.
        signal(SIGXFSZ, SIG_IGN);
        // Ten bytes end inside the 40-byte header, so the write stops before the mode line.
        struct rlimit limit = {10, 10};
        setrlimit(RLIMIT_FSIZE, &limit);
        selectedMode = 7;
        FileStatus status = WritePrefs();
        // The result travels as the exit code, since a test failure recorded in the child would
        // not reach the parent. _exit() skips the exit handlers and stream buffers copied from the
        // parent.
        _exit(status.error == EFBIG && status.path == Settings().string() ? 0 : 1);
    }
    int result = 0;
    ASSERT_EQ(waitpid(child, &result, 0), child);
    // A child killed by a signal has no exit code to compare, so the test stops here.
    ASSERT_TRUE(WIFEXITED(result));
    EXPECT_EQ(WEXITSTATUS(result), 0) << "the child did not see EFBIG for the settings path";
    EXPECT_EQ(ReadFile(Settings()), old);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"vesa"});
}

// A read-only volume and a full disk, each on a small private tmpfs: the save
// fails with the reason and the old file stays as it was.
TEST_F(DriverSettings, AReadOnlyOrFullVolumeIsReportedAndKeepsTheOldFile) {
    const std::string old = std::string(kHeader) + "mode 1280 1024 16\n";
    struct Case {
        const char* name;
        bool readOnly;
        int error;
    } cases[] = {{"read-only", true, EROFS}, {"full", false, ENOSPC}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto prepare = [&] {
            WriteFile(Settings(), old);
            if (!c.readOnly) {
                // Fill what is left of the disk.
                std::ofstream filler(Host("filler"), std::ios::binary);
                std::string block(1024, 'f');
                // Each block is flushed at once, so that a full disk shows on the stream and ends
                // the loop instead of staying hidden in the buffer.
                while (filler.write(block.data(), block.size()))
                    filler.flush();
            }
        };
        auto body = [&] {
            FileStatus status = Save(7);
            // The old content and the folder's names are checked in here, beside the save, and
            // only 0 or 1 comes out as the exit code.
            bool kept =
                ReadFile(Settings()) == old && FolderEntries() == std::vector<std::string>{"vesa"};
            return status.error == c.error && status.path == Settings().string() && kept ? 0 : 1;
        };
        PrivateMountResult result =
            RunWithPrivateMount(fVolume.Path().string(), 64, c.readOnly, prepare, body);
        if (result.unsupported)
            GTEST_SKIP()
                << "this machine allows no private tmpfs mount (needs root and mount namespaces)";
        EXPECT_EQ(result.exitCode, 0)
            << "the save did not fail with the expected reason, or changed the file";
    }
}

// As an ordinary user: root passes any folder's permissions.
TEST_F(DriverSettings, AFolderThatRefusesNewFilesIsReported) {
    const std::string old = "old content\n";
    WriteFile(Settings(), old);
    const fs::path folder = Settings().parent_path();
    std::string problem = kit::test::AsOrdinaryUser({fVolume.Path()}, [&]() -> std::string {
        std::error_code error;
        // Read and execute let the folder be listed and entered, but without write permission no
        // name can be added. The error_code form turns a failure into a returned text instead of
        // an exception.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec, error);
        if (error)
            return "cannot make the folder read-only: " + error.message();
        FileStatus status = Save(7);
        // Restored before the status is judged, so that the folder is writable again whichever way
        // the function returns.
        fs::permissions(folder, fs::perms::owner_all, error);
        // The reported path has to be the settings file, not the folder or a temporary name.
        if (status.error != EACCES || status.path != Settings().string())
            return "the save gave \"" + status.Describe() + "\", not EACCES for the file";
        return "";
    });
    // An empty text means success; otherwise the comparison prints what went wrong.
    EXPECT_EQ(problem, "");
    EXPECT_EQ(ReadFile(Settings()), old);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"vesa"});
}

}  // namespace
