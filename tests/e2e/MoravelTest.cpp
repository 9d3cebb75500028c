// The real program under a private Xvfb: its window as the window manager
// sees it, closing it, and starting with no display at all.
#include <gtest/gtest.h>

#include "AppSession.h"
#include "ProgramUnderTest.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace e2e {
namespace {

const milliseconds kWait(20000);
const char* kSettingsFile = "/boot/home/config/settings/kernel/drivers/vesa";

// The value of `key` in the desktop entry that launches the program.
std::string DesktopEntryValue(const std::string& key) {
    // An entry that cannot be opened yields no lines, so it gives the same empty string as one
    // without the key.
    std::ifstream in(DESKTOP_ENTRY);
    std::string line;
    while (std::getline(in, line)) {
        // The '=' is part of the comparison, so "Name" does not match a line that starts "NameX=".
        // Groups in the entry are not told apart: the first line that matches wins.
        if (line.compare(0, key.size() + 1, key + "=") == 0)
            return line.substr(key.size() + 1);
    }
    return "";
}

class MoravelWindowTest : public ::testing::TestWithParam<std::vector<std::string>> {};

// Arguments are not interpreted: with or without them the program behaves the
// same.
TEST_P(MoravelWindowTest, ShowsItsFixedWindowAndQuitsWhenClosed) {
    std::string error;
    std::unique_ptr<AppSession> session =
        AppSession::Start(ProgramUnderTest(MORAVEL_BINARY), GetParam(), &error);
    ASSERT_TRUE(session) << error;
    XClient& client = session->Client();

    const Window window = session->WaitForWindow(kWait);
    ASSERT_NE(window, 0u) << session->Stderr();
    EXPECT_EQ(client.WmName(window), "Moravel");
    EXPECT_EQ(client.NetWmName(window), "Moravel");
    const XClient::Rect rect = client.Geometry(window);
    EXPECT_EQ(rect.x, 100);
    EXPECT_EQ(rect.y, 100);
    EXPECT_EQ(rect.width, 316);
    EXPECT_EQ(rect.height, 161);
    std::optional<XSizeHints> hints = client.NormalHints(window);
    ASSERT_TRUE(hints);
    // The limits mean something only when their flags are set, so the test stops here if either is
    // missing. Equal minimum and maximum are what make the window fixed.
    ASSERT_EQ(hints->flags & (PMinSize | PMaxSize), PMinSize | PMaxSize);
    EXPECT_EQ(hints->min_width, 316);
    EXPECT_EQ(hints->min_height, 161);
    EXPECT_EQ(hints->max_width, hints->min_width);
    EXPECT_EQ(hints->max_height, hints->min_height);
    EXPECT_EQ(client.TopLevelWindows().size(), 1u);
    // A desktop finds the window's entry, and with it the icon, by its class.
    const std::string entryClass = DesktopEntryValue("StartupWMClass");
    // Without this check, a missing key and a window without a class would both be empty and
    // compare equal.
    ASSERT_FALSE(entryClass.empty()) << DESKTOP_ENTRY;
    EXPECT_EQ(client.WmClass(window).second, entryClass);

    // This asks the program to close, as a window manager's close box does, so the exit checked
    // below is the program's own doing.
    client.SendDeleteWindow(window);
    ASSERT_TRUE(session->Process().WaitExit(kWait)) << "still running after the close";
    EXPECT_TRUE(session->Process().ExitedNormally()) << session->Stderr();
    EXPECT_EQ(session->Process().ExitCode(), 0) << session->Stderr();
    // Nothing was saved in this session, so opening and closing must not leave a settings file.
    EXPECT_FALSE(std::filesystem::exists(session->BootPath(kSettingsFile)));
}

INSTANTIATE_TEST_SUITE_P(Arguments, MoravelWindowTest,
                         ::testing::Values(std::vector<std::string>{},
                                           std::vector<std::string>{"--help", "-x", "vesa",
                                                                    "1024 768 16"}),
                         [](const auto& info) {
                             return info.param.empty() ? std::string("None") : std::string("Some");
                         });

TEST(MoravelServerLossTest, EndsWithOneLineWhenTheServerGoes) {
    std::string error;
    std::unique_ptr<AppSession> session =
        AppSession::Start(ProgramUnderTest(MORAVEL_BINARY), {}, &error);
    ASSERT_TRUE(session) << error;
    ASSERT_NE(session->WaitForWindow(kWait), 0u) << session->Stderr();

    // The window is up by now, so what is tested is the loss of a working connection, not a
    // failure to connect.
    session->StopServer();
    ASSERT_TRUE(session->Process().WaitExit(kWait)) << "hangs without its server";
    const std::string message = session->Stderr();
    // An exit code says something only about a process that was not ended by a signal.
    EXPECT_TRUE(session->Process().ExitedNormally()) << "ended by signal: " << message;
    EXPECT_NE(session->Process().ExitCode(), 0);
    EXPECT_NE(message.find("X server"), std::string::npos) << message;
}

struct NoDisplayCase {
    const char* name;
    bool badScreen;  // DISPLAY names a screen that the server lacks, else it is unset
};

void PrintTo(const NoDisplayCase& c, std::ostream* out) {
    *out << c.name;
}

class MoravelNoDisplayTest : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(MoravelNoDisplayTest, SaysWhatIsMissingOnOneLineAndFails) {
    // Declared first, so it goes last: the process and the server end before the folder with the
    // process's output is removed.
    kit::test::TempFolder folder;
    LaunchOptions options;
    options.argv = {ProgramUnderTest(MORAVEL_BINARY)};
    options.env["MORAVEL_BOOT"] = folder / "boot";
    options.stderrPath = folder / "stderr";
    std::unique_ptr<Xvfb> server;
    if (GetParam().badScreen) {
        std::string error;
        server = Xvfb::Start(&error);
        ASSERT_TRUE(server) << error;
        options.env["DISPLAY"] = server->Name() + ".7";
    } else {
        options.env["DISPLAY"] = std::nullopt;
    }
    std::unique_ptr<ChildProcess> process = ChildProcess::Launch(options);
    ASSERT_TRUE(process);
    ASSERT_TRUE(process->WaitExit(kWait)) << "hangs without a display";

    std::ifstream in(folder / "stderr");
    std::stringstream text;
    text << in.rdbuf();
    const std::string message = text.str();
    EXPECT_TRUE(process->ExitedNormally()) << "ended by signal: " << message;
    EXPECT_NE(process->ExitCode(), 0);
    // An empty message has to stop the test here: find would return npos, and size() - 1 would
    // wrap round to the same value, so the next check would pass.
    ASSERT_FALSE(message.empty());
    // The first newline must be the last character: "gone\n" has it at 4, which is 5 - 1. A second
    // line or a missing newline fails.
    EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
    // The bad screen case sets DISPLAY, so its message need not name the variable.
    if (!GetParam().badScreen) {
        EXPECT_NE(message.find("DISPLAY"), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MoravelNoDisplayTest,
                         ::testing::Values(NoDisplayCase{"Unset", false},
                                           NoDisplayCase{"NoSuchScreen", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
