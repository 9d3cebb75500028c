// A fresh folder for one test, removed with its contents afterwards; and
// whole-file reads and writes inside it.
#ifndef TESTS_KIT_STORAGE_TEMP_FOLDER_H
#define TESTS_KIT_STORAGE_TEMP_FOLDER_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Owns the folder from constructor to destructor. Copying is deleted because two owners would both
// remove it.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp replaces the six X's in place, so the pattern must be writable and holds the
        // real path afterwards. fPath stays empty when that fails.
        std::string pattern = (std::filesystem::temp_directory_path() / "kit-res-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            fPath = pattern;
        EXPECT_FALSE(fPath.empty()) << "cannot make a temporary folder";
    }
    ~TempFolder() {
        // With an error_code remove_all reports failure instead of throwing, which in a destructor
        // would end the program.
        std::error_code ignored;
        if (!fPath.empty())
            std::filesystem::remove_all(fPath, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Returns a temporary string: a c_str() taken from it lasts only to the end of the full
    // expression.
    std::string operator/(const std::string& name) const { return (fPath / name).string(); }

private:
    std::filesystem::path fPath;
};

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

// Replaces a file that is already there.
inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

#endif
