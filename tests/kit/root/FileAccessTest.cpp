// The door to the boot volume's files: folders opened by their platform path
// and made when missing, never outside the volume; files replaced whole.
#include <FileAccess.h>

#include "TempBootVolume.h"
#include "WithoutOpenat2.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iostream>

namespace {

namespace fs = std::filesystem;
using kit::test::FolderContents;
using kit::test::ReadFile;
using kit::test::WriteFile;

class FileAccess : public ::testing::Test {
protected:
    kit::test::TempBootVolume fBoot;
    kit::test::TempFolder fOutside;
};

TEST_F(FileAccess, OpensAFolderMakingTheMissingOnesAndNamesItsHostPath) {
    FolderDescriptor folder;
    FileStatus status = OpenVolumeFolder("/boot/var//log/./", &folder);
    ASSERT_TRUE(status.Ok()) << status.Describe();
    EXPECT_TRUE(fs::is_directory(fBoot.Host("var/log")));
    EXPECT_EQ(folder.Path(), fBoot.Host("var/log").string());
    EXPECT_EQ(folder.PathOf("x"), fBoot.Host("var/log/x").string());
    // The descriptor is the folder itself, ready for the *at() calls.
    ASSERT_GE(folder.Fd(), 0);
    int fd = openat(folder.Fd(), "x", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_TRUE(fs::is_regular_file(fBoot.Host("var/log/x")));

    FolderDescriptor volume;
    ASSERT_TRUE(OpenVolumeFolder("/boot", &volume).Ok());
    EXPECT_EQ(volume.Path(), fBoot.Path().string());
}

TEST_F(FileAccess, APathOffTheVolumeIsRefusedAsItIs) {
    for (const char* path : {"/etc", "/boot/../etc", "boot/var", "", "/bootleg"}) {
        SCOPED_TRACE(path);
        FolderDescriptor folder;
        FileStatus status = OpenVolumeFolder(path, &folder);
        EXPECT_EQ(status.error, EINVAL);
        EXPECT_EQ(status.path, path);
        EXPECT_EQ(folder.Fd(), -1);
    }
}

// Missing folders below a link out of the volume are not made at its target,
// with the kernel's lookup or with the walk.
TEST_F(FileAccess, NothingIsMadeBeyondALinkOut) {
    fs::create_symlink(fOutside.Path(), fBoot.Host("var"));
    auto check = [this] {
        FolderDescriptor folder;
        FileStatus status = OpenVolumeFolder("/boot/var/log", &folder);
        return status.error == kLeavesVolume && status.path == fBoot.Host("var").string() &&
               folder.Fd() == -1 && fs::is_empty(fOutside.Path());
    };
    EXPECT_TRUE(check());
    WithoutOpenat2Result result = RunWithoutOpenat2([&] { return check() ? 0 : 1; });
    if (result.unsupported)
        GTEST_SKIP() << "no seccomp filter here; the walk is tested on its own";
    EXPECT_EQ(result.exitCode, 0) << "the walk made something outside, or named another path";
}

TEST_F(FileAccess, TheVolumesOwnFolderIsMadeAndMayBeALink) {
    fs::create_directories(fOutside.Path() / "real");
    fs::create_symlink(fOutside.Path() / "real", fOutside.Path() / "link");
    setenv("MORAVEL_BOOT", (fOutside.Path() / "link/new/boot").c_str(), 1);
    FolderDescriptor folder;
    FileStatus status = OpenVolumeFolder("/boot/home", &folder);
    ASSERT_TRUE(status.Ok()) << status.Describe();
    EXPECT_TRUE(fs::is_directory(fOutside.Path() / "real/new/boot/home"));

    // A file in the way of the volume's folder is named.
    WriteFile(fOutside.Path() / "file", "in the way\n");
    setenv("MORAVEL_BOOT", (fOutside.Path() / "file/boot").c_str(), 1);
    status = OpenVolumeFolder("/boot/home", &folder);
    EXPECT_EQ(status.error, ENOTDIR);
    EXPECT_EQ(status.path, (fOutside.Path() / "file").string());
}

TEST_F(FileAccess, DescribeNamesThePathAndTheReason) {
    EXPECT_EQ(FileStatus::Failure(ENOENT, "/x/y").Describe(), "/x/y: No such file or directory");
    EXPECT_EQ(FileStatus::Failure(kLeavesVolume, "/v/home").Describe(),
              "/v/home: is a link that leads out of the boot volume; it is not followed");
    EXPECT_EQ(FileStatus::Success().Describe(), "done");
}

// After a success, the new files that interrupted replacements of the same
// name left behind go; nothing else does.
TEST_F(FileAccess, ReplacingRemovesOnlyTheLeftoversOfTheSameName) {
    FolderDescriptor folder;
    ASSERT_TRUE(OpenVolumeFolder("/boot/data", &folder).Ok());
    for (const char* name :
         {".file.new-0000abcd", ".file.new-1", ".other.new-1", "file.new-1", ".file.old", "file"})
        WriteFile(fBoot.Host("data") / name, "old\n");
    fs::create_symlink(fOutside.Path() / "victim", fBoot.Host("data/.file.new-link"));
    WriteFile(fOutside.Path() / "victim", "keep\n");

    FileStatus status = ReplaceFileIn(folder, "file", "new\n");
    ASSERT_TRUE(status.Ok()) << status.Describe();
    std::map<std::string, std::string> expected = {{".other.new-1", "old\n"},
                                                   {"file.new-1", "old\n"},
                                                   {".file.old", "old\n"},
                                                   {"file", "new\n"}};
    EXPECT_EQ(FolderContents(fBoot.Host("data")), expected);
    EXPECT_EQ(ReadFile(fOutside.Path() / "victim"), "keep\n");
}

// A save of another instance, held at its worst moment for a clean-up: it
// has made its new file and done nothing else with it. It keeps the saves'
// protocol: the folder is locked shared from before the new file is made
// until the file has its final name.
class PausedSave {
public:
    PausedSave(const fs::path& folder, const std::string& name)
        : fFolder(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
          fNewName("." + name + ".new-paused"),
          fName(name) {
        // Nobody else locks the folder here, so this cannot wait.
        fLocked = fFolder >= 0 && flock(fFolder, LOCK_SH | LOCK_NB) == 0;
        fFile = openat(fFolder, fNewName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    }
    ~PausedSave() {
        if (fFile >= 0)
            close(fFile);
        if (fFolder >= 0)
            close(fFolder);
    }
    PausedSave(const PausedSave&) = delete;
    PausedSave& operator=(const PausedSave&) = delete;

    bool Made() const { return fLocked && fFile >= 0; }
    const std::string& NewName() const { return fNewName; }

    // Goes on as a save does: locks, writes and flushes the new file, gives
    // it its name and unlocks the folder. errno of the step that failed, or 0.
    int Complete(const std::string& content) {
        if (flock(fFile, LOCK_EX | LOCK_NB) != 0 ||
            write(fFile, content.data(), content.size()) != static_cast<ssize_t>(content.size()) ||
            fsync(fFile) != 0 || renameat(fFolder, fNewName.c_str(), fFolder, fName.c_str()) != 0)
            return errno;
        return flock(fFolder, LOCK_UN) == 0 ? 0 : errno;
    }

private:
    int fFolder;
    int fFile = -1;
    bool fLocked = false;
    std::string fNewName;
    std::string fName;
};

// A save under way in the same folder is left alone by this one's clean-up,
// even before it has locked its new file; a leftover of a dead save still
// goes, once no save is under way.
TEST_F(FileAccess, TheCleanUpLeavesTheNewFileOfASaveUnderWay) {
    FolderDescriptor folder;
    ASSERT_TRUE(OpenVolumeFolder("/boot/data", &folder).Ok());
    WriteFile(fBoot.Host("data/.file.new-dead"), "left by a crash\n");
    PausedSave paused(fBoot.Host("data"), "file");
    ASSERT_TRUE(paused.Made());

    const FileStatus status = ReplaceFileIn(folder, "file", "new\n");
    ASSERT_TRUE(status.Ok()) << status.Describe();
    EXPECT_TRUE(fs::exists(fBoot.Host("data") / paused.NewName()))
        << "the clean-up took the new file of a save under way";

    ASSERT_EQ(paused.Complete("paused\n"), 0) << "the paused save could not go on";
    EXPECT_EQ(ReadFile(fBoot.Host("data/file")), "paused\n");
    ASSERT_TRUE(ReplaceFileIn(folder, "file", "newer\n").Ok());
    EXPECT_EQ(FolderContents(fBoot.Host("data")),
              (std::map<std::string, std::string>{{"file", "newer\n"}}));
}

// A save of an earlier version locks only its new file: the clean-up leaves a
// locked new file too.
TEST_F(FileAccess, TheCleanUpLeavesALockedNewFile) {
    FolderDescriptor folder;
    ASSERT_TRUE(OpenVolumeFolder("/boot/data", &folder).Ok());
    WriteFile(fBoot.Host("data/.file.new-live"), "being written\n");
    WriteFile(fBoot.Host("data/.file.new-dead"), "left by a crash\n");
    const int live = open(fBoot.Host("data/.file.new-live").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    // A lock of another open file description, as another process's would be.
    ASSERT_EQ(flock(live, LOCK_EX | LOCK_NB), 0);

    ASSERT_TRUE(ReplaceFileIn(folder, "file", "new\n").Ok());
    std::map<std::string, std::string> expected = {{".file.new-live", "being written\n"},
                                                   {"file", "new\n"}};
    EXPECT_EQ(FolderContents(fBoot.Host("data")), expected);

    close(live);
    ASSERT_TRUE(ReplaceFileIn(folder, "file", "newer\n").Ok());
    EXPECT_EQ(FolderContents(fBoot.Host("data")),
              (std::map<std::string, std::string>{{"file", "newer\n"}}));
}

// The writer on a folder of the host that the caller opened itself, as the
// resource compiler uses it; a folder in the way is not replaced. With no
// volume to keep a link inside, a link at the name is replaced, not followed.
TEST_F(FileAccess, ReplacesInAFolderThatTheCallerOpened) {
    WriteFile(fOutside.Path() / "out", "old\n");
    int fd = open(fOutside.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    FolderDescriptor folder(fd, fOutside.Path().string());
    ASSERT_TRUE(ReplaceFileIn(folder, "out", "new\n").Ok());
    EXPECT_EQ(ReadFile(fOutside.Path() / "out"), "new\n");

    fs::create_directories(fOutside.Path() / "sub");
    FileStatus status = ReplaceFileIn(folder, "sub", "new\n");
    EXPECT_EQ(status.error, EISDIR);
    EXPECT_EQ(status.path, (fOutside.Path() / "sub").string());

    fs::create_symlink("out", fOutside.Path() / "linked");
    ASSERT_TRUE(ReplaceFileIn(folder, "linked", "linked\n").Ok());
    std::map<std::string, std::string> expected = {
        {"out", "new\n"}, {"sub", "(folder)"}, {"linked", "linked\n"}};
    EXPECT_EQ(FolderContents(fOutside.Path()), expected);
}

}  // namespace
