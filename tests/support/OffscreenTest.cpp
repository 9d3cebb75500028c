/*
 * Sets the boot folder up before the display and takes them down in reverse, keeping a plain
 * pointer to the display it hands over.
 */
#include "OffscreenTest.h"

#include <algorithm>

namespace kit::test {

void OffscreenTest::SetUp() {
    fBoot = std::make_unique<TempBootVolume>();
    auto display = std::make_unique<OffscreenDisplay>();
    fDisplay = display.get();
    SetDisplay(std::move(display));
}

void OffscreenTest::TearDown() {
    SetDisplay(nullptr);
    fDisplay = nullptr;
    fBoot.reset();
}

std::vector<std::string> OffscreenTest::BootFiles() const {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fBoot->Path())) {
        if (!entry.is_directory())
            files.push_back(std::filesystem::relative(entry.path(), fBoot->Path()).string());
    }
    // The iterator gives no set order; sorting lets a test compare with a fixed list.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace kit::test
