// A fresh folder under the system's temporary folder for one test, removed
// with everything in it when the object goes; and whole-file reads and writes.
// The one temporary folder of every test.
#ifndef KIT_TEST_TEMP_FOLDER_H
#define KIT_TEST_TEMP_FOLDER_H

#include <filesystem>
#include <map>
#include <string>

namespace kit::test {

class TempFolder {
public:
    // Throws std::runtime_error when no folder can be made.
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return fPath; }
    // The path of `name` inside the folder, as text.
    std::string operator/(const std::string& name) const { return (fPath / name).string(); }

private:
    std::filesystem::path fPath;
};

// The whole content of a file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
// Writes `content` as the whole file, making its folders first.
void WriteFile(const std::filesystem::path& path, const std::string& content);
// Everything under `folder`, by path relative to it: a file's content,
// "(folder)", "-> <target>" for a link (never followed) or "(other)"; to see
// that nothing changed.
std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder);

}  // namespace kit::test

#endif
