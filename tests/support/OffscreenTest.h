// A test fixture for the kit on the offscreen display: it installs a fresh
// OffscreenDisplay and points MORAVEL_BOOT at a fresh temporary folder, and
// removes both afterwards. A test makes its application inside the test body
// and destroys it before the fixture's TearDown.
#ifndef KIT_TEST_OFFSCREEN_TEST_H
#define KIT_TEST_OFFSCREEN_TEST_H

#include "TempBootVolume.h"

#include "server/OffscreenDisplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kit::test {

class OffscreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    OffscreenDisplay& Display() { return *fDisplay; }
    // The host folder that stands for "/boot".
    const std::filesystem::path& BootFolder() const { return fBoot->Path(); }
    // Every file under the boot folder, as paths relative to it.
    std::vector<std::string> BootFiles() const;

private:
    OffscreenDisplay* fDisplay = nullptr;
    std::unique_ptr<TempBootVolume> fBoot;
};

}  // namespace kit::test

#endif
