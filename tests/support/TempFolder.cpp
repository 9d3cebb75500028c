/*
 * Makes a uniquely named folder and deletes it with its contents, opening up permissions for a
 * second try when the first fails. The free functions read, write and list files, with
 * FolderContents flattening a tree into a map that two moments can be compared by.
 */
#include "TempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace kit::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "moravel-test-XXXXXX").string();
    // mkdtemp fills in the X's in place, so `pattern` holds the real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder: " + std::string(strerror(errno)));
    fPath = pattern;
}

TempFolder::~TempFolder() {
    std::error_code error;
    // The forms taking an error code are used throughout, since a destructor must not throw.
    if (fs::remove_all(fPath, error) != static_cast<std::uintmax_t>(-1) && !error)
        return;
    // A test may have left a folder that refuses changes; open them all up.
    fs::permissions(fPath, fs::perms::owner_all, fs::perm_options::add, error);
    // The iterator enters a folder only on the step after visiting it, so permissions added here
    // come in time for its contents.
    for (auto it = fs::recursive_directory_iterator(fPath, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Changing permissions follows links, so they are skipped to leave their targets alone.
        if (it->is_directory(error) && !it->is_symlink(error))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
        if (error)
            break;
    }
    fs::remove_all(fPath, error);
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    // The unnamed stream closes at the end of this statement, so the content is written out before
    // the return.
    std::ofstream(path, std::ios::binary) << content;
}

std::map<std::string, std::string> FolderContents(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Lexically: fs::relative would name a link by where it leads.
        const std::string name = entry.path().lexically_relative(folder).string();
        // Links come first because the other two tests follow them and would report the target's
        // kind.
        if (entry.is_symlink())
            contents[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            contents[name] = "(folder)";
        else if (entry.is_regular_file())
            contents[name] = ReadFile(entry.path());
        else
            contents[name] = "(other)";
    }
    return contents;
}

}  // namespace kit::test
