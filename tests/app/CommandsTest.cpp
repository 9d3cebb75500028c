// What Moravel's buttons do: saving, saving and restarting, cancelling and
// the about box. Saves that fail are in FaultsTest.cpp.
#include "MoravelFixture.h"

#include "Globals.h"
#include "ModeTable.h"
#include "sView.h"

#include <Alert.h>
#include <Application.h>
#include <Button.h>
#include <Message.h>
#include <PictureButton.h>

#include "ShownAlert.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>

namespace {

namespace fs = std::filesystem;

const char kAboutName[] = "Moravel V.1.1";
const char kAboutDescription[] =
    "A no-fuss VESA mode selection program for people with unsupported video cards.";

class Commands : public MoravelFixture {
protected:
    // What an alert shows: its text line by line, its buttons and its icon.
    struct AlertShown : kit::test::ShownAlert {
        // Stays empty when the alert does not answer, so a comparison with an expected icon fails
        // instead of matching by chance.
        std::optional<alert_type> icon;
    };
    static AlertShown Inspect(BAlert* alert) {
        AlertShown shown;
        // Assigns just the base part of the result; the icon is read separately below. If nothing
        // could be read, the lines and buttons keep their empty defaults.
        if (std::optional<kit::test::ShownAlert> read = kit::test::Inspect(alert))
            static_cast<kit::test::ShownAlert&>(shown) = *read;
        kit::test::WindowDriver box(alert);
        if (box.Sync())
            shown.icon = kit::test::ShownIcon(box);
        return shown;
    }

    // Gives -1 when the window cannot be read, which differs from the 0 and 1 that the about box
    // test expects.
    int32 LogoValue() {
        return kit::test::Read<int32>(
                   Window(),
                   [this] { return static_cast<BControl*>(Window()->FindView("logo"))->Value(); })
            .value_or(-1);
    }
};

struct SaveCase {
    const char* name;
    int row;  // -1: nothing selected
    const char* line;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of its
// raw bytes.
void PrintTo(const SaveCase& c, std::ostream* out) {
    *out << c.name;
}

class Save : public Commands, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(Save, WritesTheSelectedModeAndQuits) {
    Start();
    // With row -1 this step is skipped. Saving must still write a file then, with "mode 640 480
    // 8", and selectedMode must still be -1 at the end.
    if (GetParam().row >= 0) {
        ASSERT_TRUE(SelectRow(GetParam().row));
    }
    ASSERT_TRUE(ClickViewWithoutWaiting("Save"));
    ASSERT_TRUE(Ended());
    EXPECT_EQ(SettingsContent(), SettingsFor(GetParam().line));
    EXPECT_EQ(selectedMode, GetParam().row);
    // A plain save must not ask for a restart.
    EXPECT_FALSE(fs::exists(ShutdownLog()));
}

// The last argument builds the test names from the cases, so each name has to be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Rows, Save,
                         ::testing::Values(SaveCase{"Row7", 7, "mode 1024 768 16"},
                                           SaveCase{"Row4", 4, "mode 800 600 8"},
                                           SaveCase{"Row11", 11, "mode 1600 1200 16"},
                                           SaveCase{"NothingSelected", -1, "mode 640 480 8"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Commands, SaveAndRebootWritesTheFileThenRunsShutdownThenQuits) {
    Start();
    ASSERT_TRUE(SelectRow(9));
    ASSERT_TRUE(ClickViewWithoutWaiting("Save & Reboot"));
    ASSERT_TRUE(Ended());
    EXPECT_EQ(SettingsContent(), SettingsFor("mode 1280 1024 16"));

    // One request, recorded after the file was complete.
    std::string log = Read(ShutdownLog());
    // Each request is one line, so a single line feed means that shutdown ran once.
    ASSERT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("restart requested"), std::string::npos) << log;
    struct tm when = {};
    int millis = 0;
    ASSERT_NE(strptime(log.c_str(), "%Y-%m-%dT%H:%M:%S", &when), nullptr) << log;
    // The date and time fill the first 19 characters and a separator sits at index 19, so the
    // milliseconds start at index 20.
    sscanf(log.c_str() + 20, "%3d", &millis);
    // timegm() reads the fields as UTC, which makes the result comparable with the file's
    // modification time.
    long long requested = static_cast<long long>(timegm(&when)) * 1000 + millis;
    struct stat file;
    ASSERT_EQ(stat(Settings().c_str(), &file), 0);
    // Nanoseconds are cut down to whole milliseconds, the precision of the log: 1999999 ns counts
    // as 1 ms. Otherwise a request in the same millisecond as the write could seem to come before
    // it.
    long long written =
        static_cast<long long>(file.st_mtim.tv_sec) * 1000 + file.st_mtim.tv_nsec / 1000000;
    // Equality is allowed because both events can fall in one millisecond.
    EXPECT_GE(requested, written);
}

// When "shutdown" cannot record the request, Save & Reboot says that the mode
// was saved but no restart was requested, and the window stays open.
struct FailedRestart {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture anything and get the boot
    // folder as an argument. It runs before Start(), so the obstacle is in place when the program
    // comes up.
    void (*prepare)(const fs::path& boot);
    const char* reason;
};

void PrintTo(const FailedRestart& c, std::ostream* out) {
    *out << c.name;
}

class RestartFails : public Commands, public ::testing::WithParamInterface<FailedRestart> {};

TEST_P(RestartFails, SaysSoAndKeepsTheWindowOpen) {
    GetParam().prepare(BootFolder());
    Start();
    ASSERT_TRUE(SelectRow(3));
    ASSERT_TRUE(ClickViewWithoutWaiting("Save & Reboot"));
    // The cast yields null both when no such window appears and when the window is not an alert,
    // so the next check covers both.
    BAlert* alert = dynamic_cast<BAlert*>(kit::test::WaitForWindow("Moravel: not restarted"));
    ASSERT_NE(alert, nullptr);
    AlertShown shown = Inspect(alert);
    EXPECT_EQ(shown.icon, B_STOP_ALERT);
    EXPECT_TRUE(kit::test::Shows(shown.lines,
                                 "The display mode was saved, but the restart was not requested."))
        << shown.Text();
    EXPECT_TRUE(kit::test::Shows(shown.lines, GetParam().reason)) << shown.Text();
    // Row 3 is on disk although the restart failed: the save comes first and is not undone.
    EXPECT_EQ(SettingsContent(), SettingsFor("mode 640 480 16"));

    kit::test::WindowDriver box(alert);
    // Enter closes the alert. The window must then answer, still be running and keep its selection
    // before Cancel ends the program.
    ASSERT_TRUE(box.KeyDownWithoutWaiting("\n"));
    ASSERT_TRUE(Driver().Sync());
    EXPECT_TRUE(Running());
    EXPECT_EQ(Selection(), 3);
    ASSERT_TRUE(ClickViewWithoutWaiting("Cancel"));
    ASSERT_TRUE(Ended());
}

INSTANTIATE_TEST_SUITE_P(
    Causes, RestartFails,
    ::testing::Values(
        // The log's folder cannot be made.
        FailedRestart{"VarIsAFile",
                      [](const fs::path& boot) { kit::test::WriteFile(boot / "var", "a file\n"); },
                      "The shutdown command failed with status 1."},
        // A pipe in place of the log is refused at once, never waited on.
        FailedRestart{"LogIsAPipe",
                      [](const fs::path& boot) {
                          fs::create_directories(boot / "var/log");
                          // The ASSERT macros need a function that returns void, which this lambda
                          // does.
                          ASSERT_EQ(mkfifo((boot / "var/log/shutdown-requests").c_str(), 0600), 0);
                      },
                      "The shutdown command failed with status 1."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Commands, CancelKeepsAnExistingFileAndQuits) {
    // The comment and the unknown last line would be lost if the program parsed the file and wrote
    // it back, so an exact match shows that it was left alone.
    const std::string old = "# kept\nmode 1600 1200 8\nsomething else\n";
    Write(Settings(), old);
    Start();
    // Selects a mode other than the one in the file, so a save by mistake would show.
    ASSERT_TRUE(SelectRow(2));
    ASSERT_TRUE(ClickViewWithoutWaiting("Cancel"));
    ASSERT_TRUE(Ended());
    EXPECT_EQ(SettingsContent(), old);
    // The full list of files also rules out a restart log or a leftover temporary file.
    EXPECT_EQ(BootFiles(), std::vector<std::string>{"home/config/settings/kernel/drivers/vesa"});
}

TEST_F(Commands, TheLogoShowsTheAboutBoxAndTheWindowStaysOpen) {
    Start();
    ASSERT_TRUE(SelectRow(3));
    // Two rounds show that the box can be opened again, and close it in two ways: with Enter, then
    // with a click on its button.
    for (int round = 1; round <= 2; round++) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(ClickViewWithoutWaiting("logo"));
        BAlert* alert = dynamic_cast<BAlert*>(kit::test::WaitForWindow("Moravel \n"));
        ASSERT_NE(alert, nullptr);
        AlertShown shown = Inspect(alert);
        EXPECT_EQ(shown.icon, B_IDEA_ALERT);
        EXPECT_EQ(shown.buttons, std::vector<std::string>{"Nice to know."});
        // The name, a blank line, the description wrapped between its words,
        // a blank line and two lines of notice.
        const std::vector<std::string>& lines = shown.lines;
        // Six is the least possible: the name, a blank, one line of description, a blank and two
        // lines of notice.
        ASSERT_GE(lines.size(), 6u) << shown.Text();
        EXPECT_EQ(lines[0], kAboutName);
        EXPECT_EQ(lines[1], "");
        // The search skips the name and the first blank line, so it stops at the blank that ends
        // the description.
        auto blank = std::find(lines.begin() + 2, lines.end(), "");
        ASSERT_NE(blank, lines.end()) << shown.Text();
        // Joins the wrapped lines with single spaces, so the test does not depend on where the
        // alert breaks them.
        std::string description;
        for (auto line = lines.begin() + 2; line != blank; ++line)
            description += (description.empty() ? "" : " ") + *line;
        EXPECT_EQ(description, kAboutDescription);
        std::vector<std::string> notice(blank + 1, lines.end());
        EXPECT_EQ(notice.size(), 2u) << shown.Text();
        EXPECT_TRUE(kit::test::Shows(notice, "Moravel authors")) << shown.Text();
        EXPECT_TRUE(kit::test::Shows(notice, "MIT")) << shown.Text();

        kit::test::WindowDriver box(alert);
        if (round == 1) {
            ASSERT_TRUE(box.KeyDownWithoutWaiting("\n"));
        } else {
            // The button's bounds are in its own coordinates, so they are converted to its
            // parent's before the centre is taken.
            BRect button = kit::test::Read<BRect>(alert, [alert] {
                               BButton* button = alert->ButtonAt(0);
                               return button->ConvertToParent(button->Bounds());
                           }).value_or(BRect());
            ASSERT_TRUE(box.ClickWithoutWaiting(Center(button)));
        }
        // The main window handles input again once the alert is gone.
        ASSERT_TRUE(Driver().Sync());
        EXPECT_EQ(Selection(), 3);
        // The logo's value flips with each click: 1 after the first round and 0 after the second.
        EXPECT_EQ(LogoValue(), round % 2);
        EXPECT_EQ(Display().Windows().size(), 1u);
    }
    EXPECT_FALSE(SettingsContent());
}

// A window that keeps what reaches it.
class RecordingWindow : public BWindow {
public:
    RecordingWindow()
        : BWindow(BRect(0, 0, 315, 160), "Recorder", B_TITLED_WINDOW, 0, B_CURRENT_WORKSPACE) {}
    // Does not call BWindow's version, so a recorded message stops here. A message without "value"
    // adds to `received` alone, and the two lists can differ in length.
    void MessageReceived(BMessage* message) override {
        received.push_back(message->what);
        int32 value = 0;
        if (message->FindInt32("value", &value) == B_OK)
            values.push_back(value);
    }
    std::vector<uint32> received;
    std::vector<int32> values;
};

TEST_F(Commands, OtherCodesGoToTheBaseUnchanged) {
    // The Be API needs a BApplication before any window is made. This test builds its own window
    // and does not call Start().
    BApplication app("application/x-vnd.Moravel");
    RecordingWindow* window = new RecordingWindow();
    sView* view = new sView(window->Bounds(), "sview");
    window->AddChild(view);
    window->Show();
    kit::test::WindowDriver driver(window);

    BMessage other('zzzz');
    other.AddInt32("value", 42);
    // Aimed at the view, not the window. It reaches the window's handler just when the view passes
    // it to its base class, which hands unknown messages to the next handler.
    ASSERT_EQ(window->PostMessage(&other, view), B_OK);
    // Lets the window work through the posted message before the lists are read.
    ASSERT_TRUE(driver.Sync());
    struct Seen {
        std::vector<uint32> received;
        std::vector<int32> values;
    };
    Seen seen = kit::test::Read<Seen>(window, [window] {
                    return Seen{window->received, window->values};
                }).value_or(Seen());
    EXPECT_EQ(seen.received, std::vector<uint32>{'zzzz'});
    EXPECT_EQ(seen.values, std::vector<int32>{42});
    EXPECT_FALSE(SettingsContent());
    // Quit() must be called with the window locked. It also deletes the window and the view in it,
    // so there is no delete here.
    window->Lock();
    window->Quit();
}

}  // namespace
