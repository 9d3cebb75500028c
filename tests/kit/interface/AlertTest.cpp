// Alerts: what they show and how they lay it out, Go() from a window's
// thread and from another thread, the keys and clicks that choose a button,
// closing without a button, Go() with an invoker, and the icons; texts that
// are not UTF-8 or too long for the screen, and alerts kept on the screen.
#include "AppTest.h"
#include "ControlTestSupport.h"
#include "LooperCall.h"
#include "ShownAlert.h"
#include "WindowDriver.h"

#include <Alert.h>
#include <Button.h>
#include <Invoker.h>
#include <Window.h>

#include "interface/AlertView.h"
#include "interface/TextWrap.h"

#include <gtest/gtest.h>

#include "ThreadStarvation.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using kit::display_window_id;
using kit::test::EventLog;
using kit::test::Read;
using kit::test::Receiver;
using kit::test::RunOn;
using kit::test::WindowDriver;

// The title ends in a blank and a line feed. Title() must give it back unchanged, and the tests
// find the window by the same string, so neither may be trimmed.
const char* const kNoticeTitle = "Notice \n";
// The paragraph of kNoticeText on its own: the first test joins the wrapped lines with blanks and
// compares the result with this, so the two strings must change together.
const char* const kParagraph =
    "A plain paragraph of ordinary words, long enough to wrap onto more than one line.";
// Unwrapped this makes six lines: the heading, an empty one, the paragraph, another empty one and
// the two notice lines. The line feed at the very end must not make a seventh.
const char* const kNoticeText =
    "Sample V.2\n\nA plain paragraph of ordinary words, long enough to wrap onto more than one "
    "line.\n\nFirst notice line.\nSecond notice line.\n";

// Halves are kept, not rounded: the fixture's window covers (100, 100)-(415, 260), so its centre
// is (257.5, 180).
BPoint Centre(BRect rect) {
    return BPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// A window at (100, 100) and 316 x 161, with a handler; alerts are run from
// its thread as a program does.
class AlertTest : public kit::test::AppTest {
protected:
    // Show() starts the window's own thread, so the handler is added and the window moved before
    // it. A test begins only after Sync() has answered.
    void SetUp() override {
        AppTest::SetUp();
        fWindow = new BWindow(BRect(0, 0, 315, 160), "Main", B_TITLED_WINDOW,
                              B_NOT_RESIZABLE | B_NOT_ZOOMABLE);
        fReceiver = std::make_unique<Receiver>();
        fWindow->AddHandler(fReceiver.get());
        fWindow->MoveTo(100, 100);
        fWindow->Show();
        ASSERT_TRUE(WindowDriver(fWindow).Sync());
    }

    // Runs Go() on the window's thread; the result goes to the log as
    // "result <index>".
    void GoFromWindow(BAlert* alert) {
        // The function runs later on the window's thread, after this method has returned, so it
        // takes copies of the two pointers and no reference to a local. It leaves the alert alone
        // once Go() has returned, because the alert is gone by then. A failed assertion here ends
        // only this helper, not the test that called it.
        EventLog* log = &fResults;
        ASSERT_EQ(kit::test::Post(fWindow,
                                  [alert, log] {
                                      int32 result = alert->Go();
                                      log->Add("result " + std::to_string(result));
                                  }),
                  B_OK);
    }

    // Input for a window that may go away on it: nothing waits for it.
    void Inject(BWindow* window, kit::InputEvent event) {
        // The display's id for the window is looked up here, so the window must still exist when
        // this is called. Events that leave the alert open go through WindowDriver instead, whose
        // calls the tests can wait for.
        ASSERT_EQ(Display().Inject(kit::test::DisplayIdOf(window), event), B_OK);
    }
    // Only the key going down is sent; that alone has to invoke the button.
    void PressKey(BWindow* window, const char* bytes) {
        kit::InputEvent event;
        event.type = kit::InputEvent::Type::KeyDown;
        event.bytes = bytes;
        Inject(window, event);
    }
    // The second half of a click. The press goes through the driver, since the alert survives it;
    // the release chooses the button and closes the alert. The place is in the window's
    // coordinates.
    void ReleaseMouse(BWindow* window, BPoint where) {
        kit::InputEvent event;
        event.type = kit::InputEvent::Type::MouseUp;
        event.x = where.x;
        event.y = where.y;
        Inject(window, event);
    }

    // Waits until the alert is gone from the display and the application.
    bool WaitUntilGone(display_window_id id, const std::string& title) {
        // The display is waited for first, up to kWait; the title is then looked up once, and not
        // at all if the wait failed. Callers take the id before the event that closes the alert,
        // because afterwards there is no window to ask.
        return Display().WaitUntilGone(id, kit::test::kWait) &&
               kit::test::FindWindow(title) == nullptr;
    }

    BWindow* fWindow = nullptr;
    std::unique_ptr<Receiver> fReceiver;
    // Filled on the window's thread by GoFromWindow() and read on the test's thread. The posted
    // function holds a plain pointer to it, so Go() should have returned before the fixture goes.
    EventLog fResults;
};

TEST_F(AlertTest, KeepsItsTitleAndButtonAndShowsItsTextLineByLine) {
    // This alert is never run: the constructor alone must have set the title, the button and the
    // wrapped text that Inspect() reads.
    auto* alert = new BAlert(kNoticeTitle, kNoticeText, "Understood.", nullptr, nullptr,
                             B_WIDTH_FROM_LABEL, B_IDEA_ALERT);
    EXPECT_STREQ(alert->Title(), kNoticeTitle);
    ASSERT_NE(alert->ButtonAt(0), nullptr);
    EXPECT_STREQ(alert->ButtonAt(0)->Label(), "Understood.");
    EXPECT_EQ(alert->ButtonAt(1), nullptr);
    EXPECT_TRUE(alert->IsModal());
    std::optional<kit::test::ShownAlert> shown = kit::test::Inspect(alert);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->buttons, std::vector<std::string>{"Understood."});

    // The text keeps its line feeds, wraps the long line between its words,
    // and its closing line feed adds no empty line.
    const std::vector<std::string>& lines = shown->lines;
    // The least possible is seven: heading, empty line, a paragraph on two lines, empty line and
    // two notice lines. The check also keeps the subtractions from size() below from wrapping
    // round.
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Sample V.2");
    EXPECT_EQ(lines[1], "");
    std::string paragraph = lines[2];
    // Joins what lies between the second line and the last three. With seven lines, index 3 is
    // added (3 + 3 < 7) and index 4 is not, as that is the empty line after the paragraph. The sum
    // stands on the left so that nothing unsigned is subtracted.
    for (size_t i = 3; i + 3 < lines.size(); i++)
        paragraph += " " + lines[i];
    EXPECT_EQ(paragraph, kParagraph);
    EXPECT_EQ(lines[lines.size() - 3], "");
    EXPECT_EQ(lines[lines.size() - 2], "First notice line.");
    EXPECT_EQ(lines.back(), "Second notice line.");
    // Go() was never called, so no button will close this alert and the test has to end it. Quit()
    // needs the looper locked by its caller.
    alert->Lock();
    alert->Quit();
}

TEST_F(AlertTest, GoFromAWindowCentresOverItTakesTheFocusAndEnterReturnsTheDefault) {
    auto* alert = new BAlert(kNoticeTitle, kNoticeText, "Understood.", nullptr, nullptr,
                             B_WIDTH_FROM_LABEL, B_IDEA_ALERT);
    GoFromWindow(alert);
    // Go() runs on the other window's thread, so the alert appears some time after GoFromWindow()
    // returns. Comparing pointers makes sure that the window found is this alert and not another
    // with its title.
    ASSERT_EQ(kit::test::WaitForWindow(kNoticeTitle), alert);
    WindowDriver driver(alert);
    ASSERT_TRUE(driver.Sync());

    BRect frame = alert->Frame();
    // One pixel either way is allowed, since windows sit on whole pixels and the two sizes may
    // differ by an odd number, which cannot be split evenly.
    BPoint offset = Centre(frame) - Centre(fWindow->Frame());
    EXPECT_LE(std::fabs(offset.x), 1) << "centred across the window";
    EXPECT_LE(std::fabs(offset.y), 1) << "centred down the window";
    EXPECT_EQ(Display().ActiveWindow(), driver.Id());
    // The focus is looked up through Read() because the alert is running and its views belong to
    // its own thread.
    EXPECT_EQ(Read<BView*>(alert, [alert] { return alert->CurrentFocus(); }), alert->ButtonAt(0));
    EXPECT_TRUE(fResults.Entries().empty()) << "Go() waits";

    // Taken while the alert still exists; after the key the driver has no window to ask.
    display_window_id id = driver.Id();
    PressKey(alert, "\n");
    EXPECT_TRUE(fResults.WaitFor("result 0"));
    EXPECT_TRUE(WaitUntilGone(id, kNoticeTitle));
    // The window handles its messages again.
    EXPECT_TRUE(RunOn(fWindow, [] {}));
}

TEST_F(AlertTest, OverAWindowAtTheScreensEdgeItStaysOnTheScreen) {
    // The window then reaches from (900, 700) to (1215, 860) and its centre is (1057.5, 780),
    // outside a screen of 1024 x 768. Centring alone would push the alert off the screen, so it
    // has to be moved back.
    ASSERT_TRUE(RunOn(fWindow, [this] { fWindow->MoveTo(900, 700); }));
    auto* alert = new BAlert("Edge", kNoticeText, "OK");
    GoFromWindow(alert);
    ASSERT_EQ(kit::test::WaitForWindow("Edge"), alert);
    WindowDriver driver(alert);
    ASSERT_TRUE(driver.Sync());
    std::optional<kit::test::ShownAlert> shown = kit::test::Inspect(alert);
    ASSERT_TRUE(shown);
    int32 width = 0, height = 0;
    Display().GetScreenSize(&width, &height);
    EXPECT_TRUE(shown->OnScreen(width, height))
        << "at " << shown->frame.left << "," << shown->frame.top;
    // Edges are the last pixel inside, so on a screen 1024 wide the right edge is 1023. Equality,
    // not just "on the screen", shows that the alert was moved back no further than needed.
    EXPECT_EQ(shown->frame.right, width - 1) << "as close to the window as the screen allows";
    EXPECT_EQ(shown->frame.bottom, height - 1);
    display_window_id id = driver.Id();
    PressKey(alert, "\n");
    EXPECT_TRUE(fResults.WaitFor("result 0"));
    EXPECT_TRUE(WaitUntilGone(id, "Edge"));
}

TEST_F(AlertTest, GoFromAnotherThreadCentresOnTheScreen) {
    auto* alert = new BAlert("Plain", "Text.", "OK");
    // A thread of its own that belongs to no window, so there is nothing to centre over but the
    // screen. The future's destructor waits for the thread, so the alert must be answered before
    // the test can end.
    auto result = std::async(std::launch::async, [alert] { return alert->Go(); });
    ASSERT_EQ(kit::test::WaitForWindow("Plain"), alert);
    WindowDriver driver(alert);
    ASSERT_TRUE(driver.Sync());
    // The middle of a 1024 x 768 screen, whose pixels run from 0 to 1023 and from 0 to 767.
    BPoint offset = Centre(alert->Frame()) - BPoint(511.5, 383.5);
    EXPECT_LE(std::fabs(offset.x), 1);
    EXPECT_LE(std::fabs(offset.y), 1);
    PressKey(alert, " ");
    // The wait with a limit comes before get(), which would otherwise block for as long as Go()
    // does.
    ASSERT_EQ(result.wait_for(kit::test::kWait), std::future_status::ready);
    EXPECT_EQ(result.get(), 0);
}

// An alert that cannot start its thread still tells the user, on standard
// error, and Go() returns instead of waiting for ever.
TEST_F(AlertTest, AnAlertThatCannotShowWritesItsTextAndGoReturns) {
    if (!kit::test::CanStarveThreads())
        GTEST_SKIP() << "the sanitizers' address space cannot be limited";
    // In this style the child process starts the test program afresh and runs up to the block
    // below, instead of continuing a copy of a process that already has several threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in a child process, so the shortage of threads ends with it and touches no
    // other test. Exit code 2 means the shortage could not be made, 1 that Go() returned something
    // other than -1, and 0 that all went well. _exit() leaves at once, without running destructors
    // that might wait for threads. The pattern is then matched against the child's standard error.
    EXPECT_EXIT(
        {
            auto* alert = new BAlert("Plain", "Text that matters.", "OK");
            if (!kit::test::StarveThreads())
                _exit(2);
            _exit(alert->Go() == -1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        "Plain: Text that matters\\. +\\(the alert could not be shown: Resource temporarily "
        "unavailable\\)");
}

// One way to answer the alert with three buttons. If there are keys, `clicked` is not read;
// `result` is the index that Go() must return.
struct ChoiceCase {
    const char* name;
    std::vector<std::string> keys;  // typed into the alert; empty: click
    int32 clicked;                  // the button clicked
    int32 result;
};

class AlertChoiceTest : public AlertTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(AlertChoiceTest, ReturnsTheIndexOfTheChosenButton) {
    const ChoiceCase& c = GetParam();
    auto* alert = new BAlert("Choice", "Which one?", "Yes", "No", "Cancel", B_WIDTH_AS_USUAL,
                             B_WARNING_ALERT);
    GoFromWindow(alert);
    ASSERT_EQ(kit::test::WaitForWindow("Choice"), alert);
    WindowDriver driver(alert);
    ASSERT_TRUE(driver.Sync());
    display_window_id id = driver.Id();
    if (c.keys.empty()) {
        // The button's frame is used as a place in the window, which holds as long as its parent
        // view starts at the window's corner.
        BPoint where = Centre(alert->ButtonAt(c.clicked)->Frame());
        ASSERT_TRUE(driver.MouseDown(where));
        ReleaseMouse(alert, where);
    } else {
        // Each key but the last leaves the alert open, so the driver can wait for it; the last one
        // may close it and is only injected. For Tab and Space the loop sends Tab alone; for a
        // single key it sends nothing.
        for (size_t i = 0; i + 1 < c.keys.size(); i++)
            ASSERT_TRUE(driver.Key(c.keys[i]));
        PressKey(alert, c.keys.back().c_str());
    }
    EXPECT_TRUE(fResults.WaitFor("result " + std::to_string(c.result)));
    EXPECT_TRUE(WaitUntilGone(id, "Choice"));
}

// The last button, index 2, is the default and has the focus at first, so both Enter and Space
// give 2. Tab goes on from the last button to the first: Space then gives 0, but Enter still gives
// 2, because it belongs to the default and not to the focus. The names become part of the test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlertChoiceTest,
    ::testing::Values(ChoiceCase{"ClickFirst", {}, 0, 0}, ChoiceCase{"ClickSecond", {}, 1, 1},
                      ChoiceCase{"ClickLast", {}, 2, 2}, ChoiceCase{"Enter", {"\n"}, 0, 2},
                      ChoiceCase{"SpaceOnTheDefault", {" "}, 0, 2},
                      ChoiceCase{"TabThenSpace", {"\t", " "}, 0, 0},
                      ChoiceCase{"TabThenEnterStillTheDefault", {"\t", "\n"}, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AlertTest, ClosingTheAlertWithoutAButtonReleasesGoWithMinusOne) {
    auto* alert = new BAlert("Closed", "Text.", "OK");
    GoFromWindow(alert);
    ASSERT_EQ(kit::test::WaitForWindow("Closed"), alert);
    WindowDriver driver(alert);
    ASSERT_TRUE(driver.Sync());
    display_window_id id = driver.Id();
    // No button was chosen, and -1 cannot be mistaken for the index of one.
    ASSERT_TRUE(driver.Close());
    EXPECT_TRUE(fResults.WaitFor("result -1"));
    EXPECT_TRUE(WaitUntilGone(id, "Closed"));
}

TEST_F(AlertTest, GoWithAnInvokerReturnsAtOnceAndSendsTheChoiceAsWhich) {
    auto* alert = new BAlert("Later", "Text.", "First", "Second");
    // Called on the test's own thread, which goes straight on to the click below: had this Go()
    // waited for an answer, nobody would have given one. The target already belongs to fWindow, as
    // a target must.
    ASSERT_EQ(alert->Go(new BInvoker(new BMessage('chos'), fReceiver.get())), B_OK);
    ASSERT_EQ(kit::test::WaitForWindow("Later"), alert);
    WindowDriver driver(alert);
    ASSERT_TRUE(driver.Sync());
    BPoint where = Centre(alert->ButtonAt(0)->Frame());
    ASSERT_TRUE(driver.MouseDown(where));
    ReleaseMouse(alert, where);
    ASSERT_TRUE(fReceiver->log.WaitFor("chos"));
    // Starts at -1 so that a missing field cannot pass for button 0.
    int32 which = -1;
    EXPECT_EQ(fReceiver->Messages().at(0).FindInt32("which", &which), B_OK);
    EXPECT_EQ(which, 0);
}

struct WidthCase {
    const char* name;
    button_width width;
    // Checked in both directions: where this is false, the button must be narrower than 75.
    bool wideAsUsual;  // the short label's button at least 75 wide
    bool sameWidths;   // the two buttons, less the default ring, alike
};

class AlertLayoutTest : public AlertTest, public ::testing::WithParamInterface<WidthCase> {};

// The alert is not shown; its constructor has to have placed the buttons already. Of two buttons
// the second is the default, so it stands furthest right.
TEST_P(AlertLayoutTest, ButtonsSitRightAlignedInIndexOrder) {
    const WidthCase& c = GetParam();
    auto* alert = new BAlert("Layout", "Text.", "OK", "A rather long label", nullptr, c.width);
    BRect first = alert->ButtonAt(0)->Frame();
    BRect last = alert->ButtonAt(1)->Frame();
    BRect bounds = alert->Bounds();
    EXPECT_EQ(last.right, bounds.right - 10) << "the default button ends the row";
    EXPECT_LT(first.right, last.left);
    EXPECT_LT(last.bottom, bounds.bottom);
    EXPECT_EQ(Centre(first).y, Centre(last).y) << "on one line";
    // Width() is right minus left, one less than the pixels covered: a button from 0 to 74 has
    // Width() 74 and is 75 wide.
    EXPECT_EQ(first.Width() + 1 >= 75, c.wideAsUsual);
    // The default button's frame includes its ring, 3 pixels on each side. If the plain button has
    // Width() 120, the default one of the same size has 126.
    EXPECT_EQ(first.Width() == last.Width() - 6, c.sameWidths);
    EXPECT_TRUE(alert->ButtonAt(1)->IsDefault());
    EXPECT_FALSE(alert->ButtonAt(0)->IsDefault());
    alert->Lock();
    alert->Quit();
}

// "OK" is short: as usual it is widened to the least width, from its label it stays narrower, and
// from the widest it grows to match the long label, which takes it past 75 too.
INSTANTIATE_TEST_SUITE_P(Cases, AlertLayoutTest,
                         ::testing::Values(WidthCase{"AsUsual", B_WIDTH_AS_USUAL, true, false},
                                           WidthCase{"FromLabel", B_WIDTH_FROM_LABEL, false, false},
                                           WidthCase{"FromWidest", B_WIDTH_FROM_WIDEST, true,
                                                     true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A path of nested folders at least `length` long, with no blank to wrap at.
std::string LongPath(size_t length, const std::string& folder) {
    // Whole folders are added, so the result may be a little longer than asked: "/nested-folder"
    // has 14 bytes, and 5000 are reached with 358 of them, 5012 bytes. Even an empty folder name
    // adds its slash, so the loop ends.
    std::string path;
    while (path.size() < length)
        path += "/" + folder;
    return path;
}

std::string ManyLines(int count) {
    std::string text;
    for (int i = 1; i <= count; i++)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

struct TextCase {
    const char* name;
    std::string text;
    const char* start;  // what the text begins with, as shown
    const char* end;    // what it ends with
    bool elided;        // too long for the screen: its middle lines give way
};

// Google Test finds this by the type of its argument, so it must stay in the same namespace as
// TextCase. Without it, the parameter would be printed in a form that says nothing about the case.
void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.name;
}

class AlertTextTest : public AlertTest, public ::testing::WithParamInterface<TextCase> {};

// Whatever the text, the alert shows its start and its end, draws all of
// them and its button, and stays on the screen.
TEST_P(AlertTextTest, ShowsItsStartItsEndAndItsButtonOnTheScreen) {
    const TextCase& c = GetParam();
    auto* alert =
        new BAlert("Text", c.text.c_str(), "OK", nullptr, nullptr, B_WIDTH_AS_USUAL, B_STOP_ALERT);
    GoFromWindow(alert);
    ASSERT_EQ(kit::test::WaitForWindow("Text"), alert);
    WindowDriver driver(alert);
    ASSERT_TRUE(driver.Sync());

    std::optional<kit::test::ShownAlert> shown = kit::test::Inspect(alert);
    ASSERT_TRUE(shown);
    const std::vector<std::string>& lines = shown->lines;
    EXPECT_TRUE(kit::test::Shows(lines, c.start)) << shown->Text();
    EXPECT_TRUE(kit::test::Shows(lines, c.end)) << shown->Text();
    // The marker stands once on a line of its own when lines were left out, and must be absent
    // when the text fits.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), kit::kElidedLines), c.elided ? 1 : 0);
    int32 width = 0, height = 0;
    Display().GetScreenSize(&width, &height);
    EXPECT_TRUE(shown->OnScreen(width, height))
        << "alert " << shown->frame.top << " to " << shown->frame.bottom << ", button at "
        << shown->buttonFrames.at(0).top;

    // Ink on the last line, and the button's label drawn in its middle.
    EXPECT_GT(kit::test::DarkPixels(driver, shown->lineFrames.back()), 10)
        << "the last line is drawn";
    // Eight pixels at each side and six at the top and bottom are cut away, so that the button's
    // border does not count as its label.
    EXPECT_GT(kit::test::DarkPixels(driver, shown->buttonFrames.at(0).InsetByCopy(8, 6)), 10)
        << "the button's label is drawn";

    display_window_id id = driver.Id();
    PressKey(alert, "\n");
    EXPECT_TRUE(fResults.WaitFor("result 0"));
    EXPECT_TRUE(WaitUntilGone(id, "Text"));
}

// The bytes ff and fe occur nowhere in UTF-8, and c3 begins a character that the slash after it
// does not complete. The 5000-byte paths have no blank and must be broken inside the word; the 300
// short lines are too many without any wrapping.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlertTextTest,
    ::testing::Values(
        TextCase{"NotUTF8",
                 "Could not save /boot/\xff\xfe\xc3/home: Not a directory\n\nNothing changed.",
                 "Could not save /boot/\xff\xfe\xc3/home", "Nothing changed.", false},
        TextCase{"AWordLongerThanTheScreenHolds",
                 "Could not save " + LongPath(5000, "nested-folder") + ": Not a directory",
                 "/nested-folder/nested-folder/nested-folder", "Not a directory", true},
        TextCase{"MoreLinesThanTheScreenHolds", ManyLines(300), "line 1 line 2", "line 300", true},
        TextCase{"LongAndNotUTF8",
                 "Could not save " + LongPath(5000, "\xff\xfe") + ": Not a directory",
                 "/\xff\xfe/\xff\xfe/\xff\xfe", "Not a directory", true}),
    [](const auto& info) { return std::string(info.param.name); });

struct IconCase {
    const char* name;
    alert_type type;
};

class AlertIconTest : public AlertTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(AlertIconTest, EachTypeHasItsIconOnTheStripe) {
    const IconCase& c = GetParam();
    auto* alert = new BAlert("Icon", "Text.", "OK", nullptr, nullptr, B_WIDTH_AS_USUAL, c.type);
    // Without an invoker Go() returns at once and nobody is told the choice, so this test later
    // waits only for the window to go.
    ASSERT_EQ(alert->Go(nullptr), B_OK);
    ASSERT_EQ(kit::test::WaitForWindow("Icon"), alert);
    WindowDriver driver(alert);
    ASSERT_TRUE(driver.Sync());
    const rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
    const rgb_color stripe = tint_color(panel, B_DARKEN_1_TINT);
    // Both points lie below the icon, which ends at y = 39: x = 5 is on the stripe and x = 40 is
    // to the right of it.
    EXPECT_EQ(driver.Pixel(5, 60), stripe);
    EXPECT_EQ(driver.Pixel(40, 60), panel);
    // The type's own mark, and no other type's, shows.
    EXPECT_EQ(kit::test::ShownIcon(driver), c.type);
    // The corner of the 32 x 32 icon, which covers (18, 8)-(49, 39) and so lies across the edge of
    // the stripe. That is why both background colours count as empty below.
    const BPoint icon(18, 8);
    if (c.type == B_EMPTY_ALERT) {
        int drawn = 0;
        for (int y = 0; y < 32; y++) {
            for (int x = 0; x < 32; x++) {
                // A pixel that cannot be read is taken as panel and so not counted as drawn.
                rgb_color pixel = driver.Pixel(icon.x + x, icon.y + y).value_or(panel);
                drawn += pixel != panel && pixel != stripe ? 1 : 0;
            }
        }
        EXPECT_EQ(drawn, 0);
    }
    display_window_id id = driver.Id();
    PressKey(alert, "\n");
    EXPECT_TRUE(WaitUntilGone(id, "Icon"));
}

INSTANTIATE_TEST_SUITE_P(Cases, AlertIconTest,
                         ::testing::Values(IconCase{"Idea", B_IDEA_ALERT},
                                           IconCase{"Stop", B_STOP_ALERT},
                                           IconCase{"Info", B_INFO_ALERT},
                                           IconCase{"Warning", B_WARNING_ALERT},
                                           IconCase{"Empty", B_EMPTY_ALERT}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
