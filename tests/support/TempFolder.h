// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes.
#ifndef KIT_TEST_TEMP_FOLDER_H
#define KIT_TEST_TEMP_FOLDER_H

#include <filesystem>

namespace kit::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return fPath; }

private:
    std::filesystem::path fPath;
};

}  // namespace kit::test

#endif
