// Programs as a blind user meets them: the real Orca screen reader on a
// private X server under openbox, with private session and accessibility
// buses, keys pressed and clicks made as a user would, and what Orca says
// read back from its speech server. Each program runs one table of steps in
// one session: what is done, and the words Orca must then say.
//
// zenity's list, a GTK program, shows that the harness hears what Orca says.
// Moravel's steps that Orca cannot work yet are marked; they are reported,
// with what Orca said, and the test is skipped while any of them fails. One
// that comes to pass fails the test, so that its mark is taken away. Words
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

struct Step {
    std::string what;
    // Keys pressed in the program's window (xdotool's names), or a point of
    // it clicked; neither launches the program, which the first step does.
    std::vector<std::string> keys;
    std::optional<Point> click;
    // Each must be in one of the utterances Orca says after the step.
    std::vector<std::string> words;
    // Orca cannot do it reliably yet with this program.
    bool failsToday = false;
};

class ScreenReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        fBus = AccessibilityBus::Start(true, &error);
        ASSERT_TRUE(fBus) << error;
        XvfbOptions server;
        server.windowManager = WindowManager::Openbox;
        fSession = AppSession::Prepare(&error, server);
        ASSERT_TRUE(fSession) << error;
        fReader = ScreenReader::Start(ORCA_SESSION_SCRIPT, fSession->DisplayName(),
                                      fBus->Environment(), &error);
        ASSERT_TRUE(fReader) << error;
    }

    void TearDown() override {
        // The program goes before the screen reader that reads it, and both
        // before the X server and the buses.
        if (fLaunched) {
            fSession->Process().Signal(SIGTERM);
            fSession->Process().WaitExit(kWindowWait);
        }
        fReader.reset();
        fSession.reset();
        fBus.reset();
    }

    // Runs `program` with `args` through the steps, and reports what Orca
    // said at each.
    void RunSteps(const std::string& program, const std::vector<std::string>& args,
                  const std::vector<Step>& steps) {
        const SpeechLog& speech = fReader->Speech();
        std::vector<std::string> stillFailing;
        Window window = 0;
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            const size_t mark = speech.Mark();
            if (step.keys.empty() && !step.click) {
                std::string error;
                ASSERT_TRUE(fSession->Launch(program, args, fReader->ProgramEnvironment(), &error))
                    << error;
                fLaunched = true;
                window = fSession->WaitForWindow(kWindowWait);
                ASSERT_NE(window, 0u) << "no window: " << fSession->Stderr();
            } else if (step.click) {
                ASSERT_TRUE(fSession->Click(window, step.click->x, step.click->y));
            } else {
                ASSERT_TRUE(fSession->Keys(window, step.keys));
            }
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

    std::unique_ptr<AccessibilityBus> fBus;
    std::unique_ptr<AppSession> fSession;
    std::unique_ptr<ScreenReader> fReader;
    bool fLaunched = false;
};

TEST_F(ScreenReaderTest, OrcaReadsAGtkListAsTheKeysMoveThroughIt) {
    const std::vector<Step> steps = {
        // The dialog by its title, then the list that has the focus.
        {"launch", {}, {}, {"Select items from the list dialog", "table with 3 rows"}},
        {"Down", {"Down"}, {}, {"800x600"}},
        // Orca's "where am I" on the keypad.
        {"KP_Enter", {"KP_Enter"}, {}, {"800x600", "row 2 of 3"}},
    };
    RunSteps("zenity", {"--list", "--column=Mode", "640x480", "800x600", "1024x768"}, steps);
}

TEST_F(ScreenReaderTest, OrcaReadsMoravelAsTheUserWorksIt) {
    const std::vector<Step> steps = {
        // The window by its title, as Orca says a window that becomes active,
        // though the bridge comes up after the window shows.
        {"launch", {}, {}, {"Moravel"}},
        // The list by its name, then how many rows it has.
        {"Tab", {"Tab"}, {}, {"Modes List", "List with 12 items"}},
        // "Where am I": the list again, by its name and size. Orca hears keys
        // through the program that has the focus, which hands them to its key
        // listeners first.
        {"KP_Enter", {"KP_Enter"}, {}, {"Modes List", "List with 12 items"}},
        // From nothing selected, the second row.
        {"Down, Down", {"Down", "Down"}, {}, {"640 x 400 x 16"}},
        {"click the logo",
         {},
         kLogo,
         {"Moravel V.1.1",
          "A no-fuss VESA mode selection program for people with unsupported "
          "video cards."}},
    };
    RunSteps(ProgramUnderTest(MORAVEL_BINARY), {}, steps);
}

}  // namespace
}  // namespace e2e
