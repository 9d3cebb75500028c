// A fresh temporary folder that stands for the boot volume for one test.
#ifndef MORAVEL_TESTS_TEMP_BOOT_VOLUME_H
#define MORAVEL_TESTS_TEMP_BOOT_VOLUME_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Points MORAVEL_BOOT at a new folder before a test and puts the earlier value back afterwards.
// The variable belongs to the whole process, so tests on this fixture must not overlap in one
// process.
class TempBootVolume : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "moravel-test-XXXXXX").string();
        // mkdtemp fills in the X's in place, so pattern holds the real folder name only after this
        // call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        const char* old = getenv("MORAVEL_BOOT");
        if (old != nullptr)
            oldBoot_ = old;
        // Tells a variable set to empty text from one that was not set, which oldBoot_ alone
        // cannot.
        hadBoot_ = old != nullptr;
        setenv("MORAVEL_BOOT", root_.c_str(), 1);
    }

    void TearDown() override {
        if (hadBoot_)
            setenv("MORAVEL_BOOT", oldBoot_.c_str(), 1);
        else
            unsetenv("MORAVEL_BOOT");
        std::error_code ignored;
        // A test may have taken away the folder's permissions, and without them its entries cannot
        // be removed.
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(root_, ignored);
    }

    // Pass "home/config", not "/home/config": an absolute path would replace root_.
    std::filesystem::path Host(const std::string& relative) const { return root_ / relative; }

    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

    static void Write(const std::filesystem::path& path, const std::string& content) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    std::filesystem::path root_;

private:
    std::string oldBoot_;
    bool hadBoot_ = false;
};

#endif
