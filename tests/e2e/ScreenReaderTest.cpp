// Programs as a blind user meets them: the real Orca screen reader on a
// private X server under openbox, with private session and accessibility
// buses, keys pressed and clicks made as a user would, and what Orca says
// read back from its speech server. Each program runs one table of steps in
// one session: what is done, and the words Orca must then say.
//
// zenity's list, a GTK program, shows that the harness hears what Orca says.
// A step that Orca cannot work yet with a program may be marked; it is
// reported, with what Orca said, and the test is skipped while any of them
// fails; one that comes to pass is reported, so that its mark is taken
// away. None is marked today. Words
// are matched as they are written, case and all, so that "list" (a role, as
// Orca says it) is not found in "Modes List" (a name).
#include <gtest/gtest.h>

#include "AccessibilityBus.h"
#include "AppSession.h"
#include "MoravelScreen.h"
#include "ProgramUnderTest.h"
#include "ScreenReader.h"

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace e2e {
namespace {

// How long Orca has to say a step's words. A step marked as failing today
// is given less: it only has to show whether it has come to pass.
const milliseconds kSpeechWait(15000);
const milliseconds kFailingStepWait(5000);
const milliseconds kWindowWait(20000);

// What a step does.
enum class Act {
    Launch,           // starts the program
    StartReader,      // starts Orca, for a program started before it
    Keys,             // presses keys in the program's window
    KeysInAlert,      // presses keys in the program's other window, an alert
    Click,            // clicks a point of the program's window
    LaunchElsewhere,  // starts a GTK program beside it
    KeysElsewhere     // presses keys in that program's window
};

struct Step {
    std::string what;
    Act act;
    // The keys (xdotool's names), or the point clicked.
    std::vector<std::string> keys;
    std::optional<Point> click;
    // Each must be in one of the utterances Orca says after the step.
    std::vector<std::string> words;
    // Orca cannot do it reliably yet with this program.
    bool failsToday = false;
};

// The GTK program whose window a step may type in, beside the one read.
const std::vector<std::string> kElsewhere = {"zenity", "--entry", "--text=Elsewhere"};

class ScreenReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // Orca sets the session's flags itself when it starts later.
        fBus = AccessibilityBus::Start(fReaderFirst, &error);
        ASSERT_TRUE(fBus) << error;
        XvfbOptions server;
        server.windowManager = WindowManager::Openbox;
        fSession = AppSession::Prepare(&error, server);
        ASSERT_TRUE(fSession) << error;
        if (fReaderFirst) {
            ASSERT_NO_FATAL_FAILURE(StartReader());
        }
    }

    void StartReader() {
        std::string error;
        fReader = ScreenReader::Start(ORCA_SESSION_SCRIPT, fSession->DisplayName(),
                                      fBus->Environment(), &error);
        ASSERT_TRUE(fReader) << error;
    }

    void TearDown() override {
        // The programs go before the screen reader that reads them, and all
        // before the X server and the buses.
        if (fLaunched) {
            fSession->Process().Signal(SIGTERM);
            fSession->Process().WaitExit(kWindowWait);
        }
        if (fElsewhere)
            fElsewhere->Terminate(kWindowWait);
        fReader.reset();
        fSession.reset();
        fBus.reset();
    }

    // The environment of a program the screen reader reads.
    ScreenReader::Environment ProgramEnvironment() const {
        return fReader ? fReader->ProgramEnvironment() : fBus->Environment();
    }

    // The GTK program's window beside the one read, started on first use.
    Window ElsewhereWindow() {
        if (!fElsewhere) {
            LaunchOptions options;
            options.argv = kElsewhere;
            options.env = ProgramEnvironment();
            options.env["DISPLAY"] = fSession->DisplayName();
            std::string error;
            fElsewhere = ChildProcess::Launch(options, &error);
            EXPECT_TRUE(fElsewhere) << error << " (Debian package zenity)";
            if (!fElsewhere)
                return 0;
        }
        return fSession->Client().WaitForWindowOf(fElsewhere->Pid(), kWindowWait);
    }

    // Does the step's action; false, with a failure, when it could not be
    // done.
    bool Perform(const Step& step, const std::string& program, const std::vector<std::string>& args,
                 Window* window) {
        std::string error;
        switch (step.act) {
            case Act::Launch:
                if (!fSession->Launch(program, args, ProgramEnvironment(), &error)) {
                    ADD_FAILURE() << error;
                    return false;
                }
                fLaunched = true;
                *window = fSession->WaitForWindow(kWindowWait);
                EXPECT_NE(*window, 0u) << "no window: " << fSession->Stderr();
                return *window != 0;
            case Act::StartReader:
                StartReader();
                return fReader != nullptr;
            case Act::Keys:
                return fSession->Keys(*window, step.keys);
            case Act::KeysInAlert: {
                const Window alert = fSession->WaitForOtherWindow(*window, kWindowWait);
                EXPECT_NE(alert, 0u) << "no alert";
                return alert != 0 && fSession->Keys(alert, step.keys);
            }
            case Act::Click:
                return fSession->Click(*window, step.click->x, step.click->y);
            case Act::LaunchElsewhere: {
                const Window other = ElsewhereWindow();
                EXPECT_NE(other, 0u) << "no window of " << kElsewhere[0];
                return other != 0;
            }
            case Act::KeysElsewhere: {
                const Window other = ElsewhereWindow();
                EXPECT_NE(other, 0u) << "no window of " << kElsewhere[0];
                return other != 0 && fSession->Keys(other, step.keys);
            }
        }
        return false;
    }

    // Runs `program` with `args` through the steps, and reports what Orca
    // said at each.
    void RunSteps(const std::string& program, const std::vector<std::string>& args,
                  const std::vector<Step>& steps) {
        std::vector<std::string> stillFailing;
        Window window = 0;
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            // Orca heard from the start, when it starts now.
            const size_t mark = fReader ? fReader->Speech().Mark() : 0;
            ASSERT_TRUE(Perform(step, program, args, &window));
            if (!fReader) {
                EXPECT_TRUE(step.words.empty()) << "nothing is heard before Orca starts";
                continue;
            }
            const SpeechLog& speech = fReader->Speech();
            SpeechLog::Utterances said;
            const bool heard = speech.WaitUntil(
                mark,
                [&](const SpeechLog::Utterances& now) {
                    return std::all_of(step.words.begin(), step.words.end(),
                                       [&](const std::string& words) { return Says(now, words); });
                },
                Deadline(step.failsToday ? kFailingStepWait : kSpeechWait), &said);
            const std::string report = step.what + ": Orca said " + Quote(said);
            std::cout << "[ Orca     ] " << report << std::endl;
            // A marked step that passes is reported, not failed: it may pass
            // by a race before it is mended for good.
            if (heard && step.failsToday)
                std::cout << "[ Orca     ] " << step.what
                          << " passed this time, though marked as failing" << std::endl;
            else if (!heard && !step.failsToday)
                ADD_FAILURE() << report << "; expected " << Quote(step.words) << "\n"
                              << fReader->Logs();
            else if (!heard)
                stillFailing.push_back(report + "; expected " + Quote(step.words));
        }
        if (!stillFailing.empty() && !HasFailure()) {
            std::string list;
            for (const std::string& failing : stillFailing)
                list += "\n  " + failing;
            GTEST_SKIP() << "steps that Orca cannot do yet with this program:" << list;
        }
    }

    bool fReaderFirst = true;
    std::unique_ptr<AccessibilityBus> fBus;
    std::unique_ptr<AppSession> fSession;
    std::unique_ptr<ScreenReader> fReader;
    std::unique_ptr<ChildProcess> fElsewhere;
    bool fLaunched = false;
};

TEST_F(ScreenReaderTest, OrcaReadsAGtkListAsTheKeysMoveThroughIt) {
    const std::vector<Step> steps = {
        // The dialog by its title, then the list that has the focus.
        {"launch", Act::Launch, {}, {}, {"Select items from the list dialog", "table with 4 rows"}},
        {"Down", Act::Keys, {"Down"}, {}, {"800x600"}},
        // Orca's "where am I" on the keypad.
        {"KP_Enter", Act::Keys, {"KP_Enter"}, {}, {"800x600", "row 2 of 4"}},
        // After Space in another program, the rows the keys reach.
        {"another program", Act::LaunchElsewhere, {}, {}, {"Add a new entry"}},
        {"space in it", Act::KeysElsewhere, {"space"}, {}, {"space"}},
        {"Down, Down", Act::Keys, {"Down", "Down"}, {}, {"1280x1024"}},
    };
    RunSteps("zenity", {"--list", "--column=Mode", "640x480", "800x600", "1024x768", "1280x1024"},
             steps);
}

TEST_F(ScreenReaderTest, OrcaReadsMoravelAsTheUserWorksIt) {
    // A file where the settings' folders should go: saving fails.
    const std::string config = fSession->BootPath("/boot/home/config");
    std::filesystem::remove_all(config);
    std::ofstream(config) << "not a folder\n";
    const std::vector<Step> steps = {
        // The window by its title, as Orca says a window that becomes active,
        // though the bridge comes up after the window shows.
        {"launch", Act::Launch, {}, {}, {"Moravel"}},
        // The list by its name, then how many rows it has.
        {"Tab", Act::Keys, {"Tab"}, {}, {"Modes List", "List with 12 items"}},
        // "Where am I": the list again, by its name and size. Orca hears keys
        // through the program that has the focus, which hands them to its key
        // listeners first.
        {"KP_Enter", Act::Keys, {"KP_Enter"}, {}, {"Modes List", "List with 12 items"}},
        // From nothing selected, the second row.
        {"Down, Down", Act::Keys, {"Down", "Down"}, {}, {"640   x  400 x 16"}},
        // Space, the key after which Orca does not say a selection that
        // changes, pressed in another program; the rows are said all the same.
        {"another program", Act::LaunchElsewhere, {}, {}, {"Add a new entry"}},
        {"space in it", Act::KeysElsewhere, {"space"}, {}, {"space"}},
        {"Down, Down", Act::Keys, {"Down", "Down"}, {}, {"640   x  480 x 16"}},
        {"click the logo",
         Act::Click,
         {},
         kLogo,
         {"Moravel V.1.1",
          "A no-fuss VESA mode selection program for people with unsupported "
          "video cards."}},
        // The about box closed: back in the window.
        {"Return", Act::KeysInAlert, {"Return"}, {}, {"Moravel frame"}},
        // Why the mode was not saved, and where.
        {"click Save",
         Act::Click,
         {},
         kSaveButton,
         {"Moravel: not saved", "could not be saved", "/boot/home/config"}},
    };
    RunSteps(ProgramUnderTest(MORAVEL_BINARY), {}, steps);
}

// Orca started while the program runs: it says the window once the program
// has noticed it and come onto the bus.
class ScreenReaderStartedLaterTest : public ScreenReaderTest {
protected:
    ScreenReaderStartedLaterTest() { fReaderFirst = false; }
};

TEST_F(ScreenReaderStartedLaterTest, FindsAGtkWindow) {
    RunSteps("zenity", {"--list", "--column=Mode", "640x480", "800x600"},
             {{"launch", Act::Launch, {}, {}, {}},
              {"start Orca", Act::StartReader, {}, {}, {"Select items from the list dialog"}}});
}

TEST_F(ScreenReaderStartedLaterTest, FindsMoravel) {
    RunSteps(ProgramUnderTest(MORAVEL_BINARY), {},
             {{"launch", Act::Launch, {}, {}, {}},
              {"start Orca", Act::StartReader, {}, {}, {"Moravel frame"}},
              {"Tab", Act::Keys, {"Tab"}, {}, {"Modes List"}}});
}

}  // namespace
}  // namespace e2e
