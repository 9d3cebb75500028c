// The commands that save nothing, on the real program: "Cancel", and the
// logo's about box.
#include "MoravelSessionTest.h"

#include <fstream>

namespace e2e {
namespace {

class MoravelCommandsTest : public MoravelSessionTest {};

TEST_F(MoravelCommandsTest, CancelKeepsTheSettingsFileByteForByte) {
    // Not what Moravel would write: three lines, no final line feed, a byte
    // beyond ASCII.
    const std::string before = "# set by hand\nmode 1600 1200 16\n\xff tail";
    std::ofstream(fSession->BootPath(kSettingsFile), std::ios::binary) << before;
    ASSERT_NO_FATAL_FAILURE(Launch());

    Click(kRowFourUnscrolled);
    ASSERT_TRUE(WaitForRowSelected(kRowFourUnscrolled.y));
    Click(kCancelButton);

    ExpectExitsWithZero();
    EXPECT_EQ(ReadBootFile(kSettingsFile), before);
}

TEST_F(MoravelCommandsTest, TheLogoOpensTheAboutBoxEachTimeAndTheWindowStays) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    Click(kRowFourUnscrolled);
    ASSERT_TRUE(WaitForRowSelected(kRowFourUnscrolled.y));

    for (int time = 1; time <= 2; time++) {
        SCOPED_TRACE("about box " + std::to_string(time));
        Click(kLogo);
        const Window about = WaitForDialog();
        ASSERT_NE(about, 0u) << "no about box: " << fSession->Stderr();
        // The program calls it "Moravel \n"; the line feed at its end is dropped.
        EXPECT_EQ(fSession->Client().WmName(about), "Moravel ");
        EXPECT_TRUE(fSession->Client().WaitForPaint(about, kWait));
        ASSERT_NO_FATAL_FAILURE(DismissWithEnter(about));

        EXPECT_FALSE(fSession->Process().HasExited());
        EXPECT_EQ(fSession->Client().TopLevelWindows(), std::vector<Window>{fWindow});
    }
    // The selection survives the about box.
    EXPECT_TRUE(WaitForRowSelected(kRowFourUnscrolled.y));

    Click(kCancelButton);
    ExpectExitsWithZero();
    EXPECT_FALSE(ReadBootFile(kSettingsFile));
}

}  // namespace
}  // namespace e2e
