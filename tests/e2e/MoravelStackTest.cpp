// The program under a small stack limit (`ulimit -s`): it raises its own
// limit as far as the hard limit lets it and gives every thread a stack of
// the usual size, or, where the hard limit is too small, says so on one line
// and ends with 1. Never a signal.
#include "MoravelSessionTest.h"

#include "ProgramUnderTest.h"

namespace e2e {
namespace {

struct WorkingCase {
    const char* name;
    const char* limit;  // the shell's ulimit command
};

void PrintTo(const WorkingCase& c, std::ostream* out) {
    *out << c.name;
}

class MoravelSmallStackTest : public MoravelSessionTest,
                              public ::testing::WithParamInterface<WorkingCase> {};

// Text is drawn on the main thread (the list, at start) and on the windows'
// threads (the about box); then a save.
TEST_P(MoravelSmallStackTest, ShowsDrawsAndSaves) {
    ASSERT_NO_FATAL_FAILURE(LaunchAfter(GetParam().limit));
    Click(kLogo);
    const Window about = WaitForDialog();
    ASSERT_NE(about, 0u) << "no about box: " << fSession->Stderr();
    EXPECT_TRUE(fSession->Client().WaitForPaint(about, kWait));
    ASSERT_NO_FATAL_FAILURE(DismissWithEnter(about));

    Click(kRowFourUnscrolled);
    ASSERT_TRUE(WaitForRowSelected(kRowFourUnscrolled.y));
    Click(kSaveButton);
    ExpectExitsWithZero();
    EXPECT_EQ(ReadBootFile(kSettingsFile),
              "# This VESA mode was set by Moravel 1.1\nmode 800 600 8\n");
}

// No smaller than 32 KiB: the dynamic loader runs on that stack before the
// program can raise the limit, and overflows 16 KiB now and then (it did in 4
// of 300 starts of /bin/true here, and in 14 of 300 of this program).
INSTANTIATE_TEST_SUITE_P(Limits, MoravelSmallStackTest,
                         ::testing::Values(WorkingCase{"SoftLimitOf32KiB", "ulimit -S -s 32"},
                                           WorkingCase{"SoftLimitOf64KiB", "ulimit -S -s 64"},
                                           WorkingCase{"HardLimitOf1MiB", "ulimit -s 1024"}),
                         [](const auto& info) { return std::string(info.param.name); });

class MoravelTooSmallStackTest : public MoravelSessionTest {};

TEST_F(MoravelTooSmallStackTest, SaysWhichLimitOnOneLineAndEndsWithOne) {
    std::string error;
    ASSERT_TRUE(fSession->Launch(
        "/bin/sh", {"-c", "ulimit -s 64 && exec \"$0\"", ProgramUnderTest(MORAVEL_BINARY)}, {},
        &error))
        << error;
    ASSERT_TRUE(fSession->Process().WaitExit(kWait)) << "still running";
    const std::string message = fSession->Stderr();
    ASSERT_TRUE(fSession->Process().ExitedNormally()) << "ended by a signal: " << message;
    EXPECT_EQ(fSession->Process().ExitCode(), 1);
    EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
    EXPECT_NE(message.find("stack size limit is 64 KiB (ulimit -s)"), std::string::npos) << message;
    EXPECT_TRUE(fSession->Client().TopLevelWindows().empty());
}

}  // namespace
}  // namespace e2e
