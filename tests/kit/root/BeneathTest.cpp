// Looking up a folder or a file beneath a folder: the kernel's openat2 and the
// walk that stands in for it give the same answer for every layout of links.
#include "root/Beneath.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace {

namespace fs = std::filesystem;

struct Lookup {
    const char* name;
    int (*open)(int root, const std::string& path, int flags);
};

const Lookup kLookups[] = {
    {"openat2", kit::OpenFolderBeneathInKernel},
    {"walk", kit::WalkFolderBeneath},
};

struct FileLookup {
    const char* name;
    int (*open)(int root, const std::string& path, int flags, mode_t mode);
};

const FileLookup kFileLookups[] = {
    {"openat2", kit::OpenFileBeneathInKernel},
    {"walk", kit::WalkFileBeneath},
};

struct Case {
    const char* path;
    const char* found;  // the folder it leads to, below the root; null on failure
    int error;
};

// The root "root", with links of every kind in it, and a folder beside it.
class Beneath : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(Root() / "a/b");
        fs::create_directories(fFolder.Path() / "outside/b");
        kit::test::WriteFile(Root() / "file", "not a folder\n");
        kit::test::WriteFile(fFolder.Path() / "outside/file", "outside\n");
        Link("in", "a");
        Link("a/up", "../a/b");
        Link("chain", "in");
        Link("dotted", "./a/../a/./b/");
        Link("out", "../outside");
        Link("a/deep", "../../outside/b");
        Link("abs-inside", (Root() / "a").string());
        Link("abs-outside", "/");
        Link("chain-out", "out");
        Link("loop", "loop");
        Link("dangling", "missing");
        Link("to-file", "file");
        Link("empty-after-dots", "a/..");
        Link("a/to-file-above", "../to-file");
        Link("file-out", "../outside/file");
        Link("file-abs-inside", (Root() / "file").string());
        Link("new-inside", "a/b/new");
        Link("new-outside", "../outside/new");
        fRoot = open(Root().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(fRoot, 0);
    }
    void TearDown() override { close(fRoot); }

    fs::path Root() const { return fFolder.Path() / "root"; }
    void Link(const std::string& name, const std::string& target) const {
        fs::create_symlink(target, Root() / name);
    }

    // Whether the lookup that gave `fd` (and `error`) ended as `c` says: at
    // the file or folder it names, or refused with its error. True when
    // `fd` is that file or folder, left open for the caller.
    bool EndedAsItShould(int fd, int error, const Case& c) {
        if (c.found == nullptr) {
            EXPECT_EQ(fd, -1);
            EXPECT_EQ(error, c.error) << strerror(error);
            if (fd >= 0)
                close(fd);
            return false;
        }
        EXPECT_GE(fd, 0) << strerror(error);
        if (fd < 0)
            return false;
        struct stat got, expected;
        const bool same = fstat(fd, &got) == 0 &&
                          stat((Root() / c.found).c_str(), &expected) == 0 &&
                          got.st_dev == expected.st_dev && got.st_ino == expected.st_ino;
        EXPECT_TRUE(same) << "led somewhere else than " << c.found;
        if (!same)
            close(fd);
        return same;
    }

    kit::test::TempFolder fFolder;
    int fRoot = -1;
};

TEST_F(Beneath, KernelAndWalkFollowLinksInsideAndRefuseLinksOut) {
    const Case cases[] = {
        {"a", "a", 0},
        {"a/b", "a/b", 0},
        {"in", "a", 0},
        {"in/b", "a/b", 0},
        {"a/up", "a/b", 0},
        {"chain/b", "a/b", 0},
        {"dotted", "a/b", 0},
        {"a/../a/./b", "a/b", 0},
        {"a/b/../..", ".", 0},
        {"empty-after-dots", ".", 0},
        {"..", nullptr, EXDEV},
        {"a/../..", nullptr, EXDEV},
        {"a/../../root", nullptr, EXDEV},
        {"out", nullptr, EXDEV},
        {"out/b", nullptr, EXDEV},
        {"a/deep", nullptr, EXDEV},
        {"abs-inside", nullptr, EXDEV},
        {"abs-outside", nullptr, EXDEV},
        {"chain-out", nullptr, EXDEV},
        {"/", nullptr, EXDEV},
        {"loop", nullptr, ELOOP},
        {"dangling", nullptr, ENOENT},
        {"missing/b", nullptr, ENOENT},
        {"", nullptr, ENOENT},
        {"file", nullptr, ENOTDIR},
        {"to-file", nullptr, ENOTDIR},
        {"file/x", nullptr, ENOTDIR},
    };
    for (const Lookup& lookup : kLookups) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(lookup.name) + " \"" + c.path + "\"");
            errno = 0;
            const int fd = lookup.open(fRoot, c.path, O_RDONLY);
            const int error = errno;
            if (fd < 0 && error == ENOSYS && lookup.open == kit::OpenFolderBeneathInKernel) {
                std::cerr << "This kernel has no openat2: only the walk is tested.\n";
                break;
            }
            if (!EndedAsItShould(fd, error, c))
                continue;
            // Opened for reading, so that it can be listed and flushed.
            EXPECT_EQ(fsync(fd), 0) << strerror(errno);
            close(fd);
        }
    }
}

// The folder handed back can be worked in by the *at() calls, and an O_PATH
// lookup gives one too.
TEST_F(Beneath, TheFolderFoundIsTheOneToWorkIn) {
    for (const Lookup& lookup : kLookups) {
        SCOPED_TRACE(lookup.name);
        const int fd = lookup.open(fRoot, "chain/b", O_PATH);
        if (fd < 0 && errno == ENOSYS)
            continue;  // said by the test above
        ASSERT_GE(fd, 0) << strerror(errno);
        EXPECT_EQ(mkdirat(fd, lookup.name, 0777), 0) << strerror(errno);
        close(fd);
        EXPECT_TRUE(fs::is_directory(Root() / "a/b" / lookup.name));
    }
}

// The same lookups ending at a file, a link at its last name followed too.
TEST_F(Beneath, KernelAndWalkOpenFilesThroughLinksThatStayInside) {
    const Case cases[] = {
        {"file", "file", 0},
        {"to-file", "file", 0},
        {"a/to-file-above", "file", 0},
        {"in/../chain/../file", "file", 0},
        {"a/up/../../to-file", "file", 0},
        {"a", nullptr, EISDIR},
        {"in", nullptr, EISDIR},
        {"empty-after-dots", nullptr, EISDIR},
        {"file-out", nullptr, EXDEV},
        {"out/../root/file", nullptr, EXDEV},
        {"a/deep/../../file", nullptr, EXDEV},
        {"file-abs-inside", nullptr, EXDEV},
        {"../root/file", nullptr, EXDEV},
        {"loop", nullptr, ELOOP},
        {"dangling", nullptr, ENOENT},
        {"file/x", nullptr, ENOTDIR},
    };
    for (const FileLookup& lookup : kFileLookups) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(lookup.name) + " \"" + c.path + "\"");
            errno = 0;
            const int fd = lookup.open(fRoot, c.path, O_WRONLY | O_APPEND | O_NONBLOCK, 0);
            const int error = errno;
            if (fd < 0 && error == ENOSYS && lookup.open == kit::OpenFileBeneathInKernel)
                break;  // said by the folders' test
            if (!EndedAsItShould(fd, error, c))
                continue;
            close(fd);
        }
    }
    EXPECT_EQ(kit::test::ReadFile(fFolder.Path() / "outside/file"), "outside\n");
}

// A link to a file not made yet makes it where it leads, inside only.
TEST_F(Beneath, AFileIsMadeAtALinksTargetInsideOnly) {
    for (const FileLookup& lookup : kFileLookups) {
        SCOPED_TRACE(lookup.name);
        const int flags = O_WRONLY | O_CREAT | O_APPEND;
        int fd = lookup.open(fRoot, "new-inside", flags, 0600);
        if (fd < 0 && errno == ENOSYS)
            continue;
        ASSERT_GE(fd, 0) << strerror(errno);
        close(fd);
        EXPECT_TRUE(fs::is_regular_file(Root() / "a/b/new"));
        EXPECT_TRUE(fs::is_symlink(Root() / "new-inside"));
        fs::remove(Root() / "a/b/new");

        fd = lookup.open(fRoot, "new-outside", flags, 0600);
        EXPECT_EQ(fd, -1);
        EXPECT_EQ(errno, EXDEV) << strerror(errno);
        EXPECT_FALSE(fs::exists(fFolder.Path() / "outside/new"));
        if (fd >= 0)
            close(fd);
    }
}

}  // namespace
