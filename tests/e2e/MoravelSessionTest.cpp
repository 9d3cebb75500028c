/*
 * Drives one program run per test. SetUp prepares the session, a launch method starts the program
 * and AwaitWindow stores its window in fWindow, which the input and waiting methods then use, so a
 * launch must come first. A failed ASSERT leaves only the helper it is in, so a test that must
 * stop there wraps the call in ASSERT_NO_FATAL_FAILURE.
 */
#include "MoravelSessionTest.h"

#include "ProgramUnderTest.h"

#include <fstream>
#include <sstream>

namespace e2e {

const milliseconds kWait(20000);
const char kSettingsFile[] = "/boot/home/config/settings/kernel/drivers/vesa";
const char kRequestLog[] = "/boot/var/log/shutdown-requests";
const char kRowSevenSettings[] = "# This VESA mode was set by Moravel 1.1\nmode 1024 768 16\n";

void MoravelSessionTest::SetUp() {
    std::string error;
    // Called here rather than in a constructor, so a derived class's ServerOptions() takes effect.
    fSession = AppSession::Prepare(&error, ServerOptions());
    ASSERT_TRUE(fSession) << error;
}

void MoravelSessionTest::Launch(const std::map<std::string, std::optional<std::string>>& env,
                                const std::string& program) {
    std::string error;
    ASSERT_TRUE(fSession->Launch(program.empty() ? ProgramUnderTest(MORAVEL_BINARY) : program, {},
                                 env, &error))
        << error;
    AwaitWindow();
}

void MoravelSessionTest::LaunchAfter(const std::string& setup) {
    std::string error;
    // The shell takes the argument after the script as $0, which spares quoting the path. A failed
    // setup stops at &&, and exec keeps the same process, so limits carry over and the exit status
    // is the program's own.
    ASSERT_TRUE(fSession->Launch(
        "/bin/sh", {"-c", setup + " && exec \"$0\"", ProgramUnderTest(MORAVEL_BINARY)}, {}, &error))
        << error;
    AwaitWindow();
}

void MoravelSessionTest::AwaitWindow() {
    fWindow = fSession->WaitForWindow(kWait);
    ASSERT_NE(fWindow, 0u) << "no window: " << fSession->Stderr();
    // A window can exist before it is painted, and screenshots need the finished controls.
    ASSERT_TRUE(fSession->Client().WaitForContent(fWindow, ShowsAllControls, kWait))
        << "the controls were not all painted: " << fSession->Stderr();
}

void MoravelSessionTest::Click(Point where, int button, int times) {
    ASSERT_TRUE(fSession->Click(fWindow, where.x, where.y, button, times));
}

void MoravelSessionTest::Type(const std::vector<std::string>& keys) {
    ASSERT_TRUE(fSession->Keys(fWindow, keys));
}

bool MoravelSessionTest::WaitForRowSelected(int y) {
    return fSession->Client().WaitForContent(
        fWindow, [y](cairo_surface_t* screen) { return RowHighlighted(screen, y); }, kWait);
}

Window MoravelSessionTest::WaitForDialog() {
    return fSession->WaitForOtherWindow(fWindow, kWait);
}

void MoravelSessionTest::DismissWithEnter(Window dialog) {
    ASSERT_TRUE(fSession->Keys(dialog, {"Return"}));
    // Tests list the top-level windows right after this, so the dialog must be gone by then.
    ASSERT_TRUE(fSession->Client().WaitForDestroy(dialog, kWait)) << "the dialog stayed";
}

void MoravelSessionTest::ExpectExitsWithZero() {
    ChildProcess& process = fSession->Process();
    ASSERT_TRUE(process.WaitExit(kWait)) << "still running";
    EXPECT_TRUE(process.ExitedNormally()) << fSession->Stderr();
    EXPECT_EQ(process.ExitCode(), 0) << fSession->Stderr();
}

std::optional<std::string> MoravelSessionTest::ReadBootFile(const std::string& platformPath) {
    std::ifstream in(fSession->BootPath(platformPath), std::ios::binary);
    if (!in)
        return std::nullopt;
    // An empty file gives an empty string, distinct from nullopt for one that cannot be opened.
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace e2e
