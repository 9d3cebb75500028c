// Input: the view under the mouse, the view that was pressed, transits, keys
// to the focus view, Tab navigation, the wheel, and messages no view handles.
#include "AppTest.h"
#include "LooperCall.h"
#include "TestView.h"
#include "WindowDriver.h"

#include <AppDefs.h>

#include <gtest/gtest.h>

namespace {

using kit::test::EventLog;
using kit::test::TestView;
using kit::test::WindowDriver;

// A window that logs what reaches its own MessageReceived().
class LoggingWindow : public BWindow {
public:
    // The frame runs to 99 and 59 inclusive, so the window is 100 by 60 pixels and just holds the
    // two views the fixture puts in it. The log is the same one the views write to, so one list
    // shows the order in which views and window were reached.
    explicit LoggingWindow(EventLog* log)
        : BWindow(BRect(0, 0, 99, 59), "input", B_TITLED_WINDOW, 0), fLog(log) {}
    void MessageReceived(BMessage* message) override {
        fLog->Add("window: message " + std::to_string(message->what));
    }

private:
    // Borrowed: the window writes to it but never deletes it, so the log has to stay alive for as
    // long as messages can arrive.
    EventLog* fLog;
};

// Two views side by side, the right one with a child:
//   left  (0, 0)-(39, 59)
//   right (50, 0)-(99, 59), child "inner" at (10, 10)-(19, 19) of it.
class InputTest : public kit::test::AppTest {
protected:
    // Builds the whole tree before Show(), so nothing is added while the window's thread is
    // already at work. Only "left" and "inner" are navigable; the Tab test counts on exactly these
    // two stops.
    void SetUp() override {
        AppTest::SetUp();
        fWindow = new LoggingWindow(&fLog);
        fLeft = new TestView(BRect(0, 0, 39, 59), "left", B_WILL_DRAW | B_NAVIGABLE, &fLog);
        fRight = new TestView(BRect(50, 0, 99, 59), "right", B_WILL_DRAW, &fLog);
        fInner = new TestView(BRect(10, 10, 19, 19), "inner", B_WILL_DRAW | B_NAVIGABLE, &fLog);
        fRight->AddChild(fInner);
        fWindow->AddChild(fLeft);
        fWindow->AddChild(fRight);
        fWindow->Show();
        fDriver = std::make_unique<WindowDriver>(fWindow);
        // Sync() has to come before Clear(): whatever showing the window logs is then already in
        // the log and is thrown away, and each test starts with an empty one.
        ASSERT_TRUE(fDriver->Sync());
        fLog.Clear();
    }

    // Reading does not empty the log, so a second call in the same test still returns the earlier
    // entries in front of the new ones.
    std::vector<std::string> Log() { return fLog.Entries(); }

    EventLog fLog;
    LoggingWindow* fWindow = nullptr;
    TestView* fLeft = nullptr;
    TestView* fRight = nullptr;
    TestView* fInner = nullptr;
    std::unique_ptr<WindowDriver> fDriver;
};

TEST_F(InputTest, AClickGoesToTheDeepestViewUnderTheMouseInItsCoordinates) {
    // "inner" starts at (50 + 10, 0 + 10) = (60, 10) in the window, so (61, 12) is its point 1,2.
    // The second click, at x 55, misses it and lands in "right" at 55 - 50 = 5.
    ASSERT_TRUE(fDriver->Click(BPoint(61, 12)));
    ASSERT_TRUE(fDriver->Click(BPoint(55, 30)));
    EXPECT_EQ(Log(), (std::vector<std::string>{"inner: down 1,2", "inner: up 1,2",
                                               "right: down 5,30", "right: up 5,30"}));
}

TEST_F(InputTest, TheMessageBeingHandledCarriesTheClick) {
    struct Seen {
        BPoint where;
        int32 clicks = 0;
        int32 buttons = 0;
        bool isMouseDown = false;
    };
    // Shared with the hook, which stays in the view after this test body has returned; a plain
    // local captured by reference would be left dangling there.
    auto seen = std::make_shared<Seen>();
    ASSERT_TRUE(kit::test::RunOn(fWindow, [this, seen] {
        // The hook reads CurrentMessage() while the click is being handled, the only time that
        // message is the current one, and copies the fields out for the checks below.
        fLeft->mouseDown = [seen](TestView* view, BPoint) {
            BMessage* message = view->Window()->CurrentMessage();
            seen->isMouseDown = message != nullptr && message->what == B_MOUSE_DOWN;
            message->FindPoint("where", &seen->where);
            message->FindInt32("clicks", &seen->clicks);
            message->FindInt32("buttons", &seen->buttons);
        };
    }));
    // "left" begins at the window's origin, so (7, 8) is the same point in the view and in the
    // window.
    ASSERT_TRUE(fDriver->MouseDown(BPoint(7, 8), B_SECONDARY_MOUSE_BUTTON, 2));
    EXPECT_TRUE(seen->isMouseDown);
    EXPECT_EQ(seen->where, BPoint(7, 8));
    EXPECT_EQ(seen->clicks, 2);
    EXPECT_EQ(seen->buttons, B_SECONDARY_MOUSE_BUTTON);
}

TEST_F(InputTest, ThePressedViewFollowsTheMouseUntilTheButtonsAreUp) {
    // "left" ends at x = 39. While the button is held, 60 is the step out, 70 a move that stays
    // out, 39 the last column and so a step back in, and 80 out again. The release at 80 still
    // belongs to "left", although "right" lies under the mouse from x = 50 on.
    ASSERT_TRUE(fDriver->MouseDown(BPoint(30, 5)));
    ASSERT_TRUE(fDriver->MouseMove(BPoint(60, 5), B_PRIMARY_MOUSE_BUTTON));
    ASSERT_TRUE(fDriver->MouseMove(BPoint(70, 5), B_PRIMARY_MOUSE_BUTTON));
    ASSERT_TRUE(fDriver->MouseMove(BPoint(39, 5), B_PRIMARY_MOUSE_BUTTON));
    ASSERT_TRUE(fDriver->MouseMove(BPoint(80, 5), B_PRIMARY_MOUSE_BUTTON));
    ASSERT_TRUE(fDriver->MouseUp(BPoint(80, 5)));
    // Free again: the next move goes to the view under the mouse.
    ASSERT_TRUE(fDriver->MouseMove(BPoint(81, 5)));
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "left: down 30,5",
                         "left: moved exited 60,5",
                         "left: moved outside 70,5",
                         "left: moved entered 39,5",
                         "left: moved exited 80,5",
                         "left: up 80,5",
                         "right: moved entered 31,5",
                     }));
}

TEST_F(InputTest, PlainMovesTellEachViewWhenTheMouseEntersAndLeaves) {
    // Each view hears of the mouse in its own coordinates, even when leaving: (62, 12) is 2,2 for
    // "inner", and (55, 12) is -5,2 for it but 5,12 for "right". "right" gets no entry while the
    // mouse is over its child.
    ASSERT_TRUE(fDriver->MouseMove(BPoint(5, 5)));
    ASSERT_TRUE(fDriver->MouseMove(BPoint(6, 5)));
    ASSERT_TRUE(fDriver->MouseMove(BPoint(62, 12)));
    ASSERT_TRUE(fDriver->MouseMove(BPoint(55, 12)));
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "left: moved entered 5,5",
                         "left: moved inside 6,5",
                         "left: moved exited 62,12",
                         "inner: moved entered 2,2",
                         "inner: moved exited -5,2",
                         "right: moved entered 5,12",
                     }));
}

TEST_F(InputTest, KeysGoToTheFocusViewAndUnhandledOnesToItsParent) {
    ASSERT_TRUE(fDriver->Key("a"));
    EXPECT_TRUE(Log().empty()) << "no focus view: the key goes nowhere";

    // With handlesKeys off, "inner" passes the key up and "right" logs it. The flag is changed on
    // the window's thread, where the view reads it.
    ASSERT_TRUE(kit::test::RunOn(fWindow, [this] {
        fInner->MakeFocus();
        fInner->handlesKeys = false;
    }));
    ASSERT_TRUE(fDriver->Key("b"));
    ASSERT_TRUE(kit::test::RunOn(fWindow, [this] { fInner->handlesKeys = true; }));
    ASSERT_TRUE(fDriver->Key(std::string(1, B_UP_ARROW)));
    EXPECT_EQ(Log(), (std::vector<std::string>{"inner: focus", "right: key b",
                                               "inner: key " + std::string(1, B_UP_ARROW)}));
    // Read() gives an optional, so comparing with true also fails when the call never ran on the
    // window.
    EXPECT_EQ(kit::test::Read<bool>(fWindow,
                                    [this] {
                                        return fWindow->CurrentFocus() == fInner &&
                                               fInner->IsFocus() && !fLeft->IsFocus();
                                    }),
              true);
}

TEST_F(InputTest, TabMovesTheFocusAmongNavigableViewsInTreeOrder) {
    // A third navigable view, hidden: Tab passes it by.
    ASSERT_TRUE(kit::test::RunOn(fWindow, [this] {
        auto* hidden = new TestView(BRect(0, 50, 9, 59), "hidden", B_NAVIGABLE, &fLog);
        fWindow->AddChild(hidden);
        hidden->Hide();
    }));
    // Forward from no focus: "left", "inner", then round to "left" again. The two calls with true
    // step back: from "left" round to "inner", then to "left", which therefore holds the focus for
    // the Control check below.
    ASSERT_TRUE(fDriver->Tab());
    ASSERT_TRUE(fDriver->Tab());
    ASSERT_TRUE(fDriver->Tab());
    ASSERT_TRUE(fDriver->Tab(true));
    ASSERT_TRUE(fDriver->Tab(true));
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "left: focus",
                         "left: unfocus",
                         "inner: focus",
                         "inner: unfocus",
                         "left: focus",
                         "left: unfocus",
                         "inner: focus",
                         "inner: unfocus",
                         "left: focus",
                     }));
    // Tab with Control is an ordinary key for the focus view.
    ASSERT_TRUE(fDriver->Key("\t", B_CONTROL_KEY));
    EXPECT_EQ(Log().back(), "left: key \t");
}

TEST_F(InputTest, TheWheelGoesToTheViewUnderTheMouseAndUpToItsParent) {
    ASSERT_TRUE(kit::test::RunOn(fWindow, [this] { fRight->handlesMessages = true; }));
    // The mouse is over "inner", which does not take the message, so its parent logs it with the
    // wheel's 3. The second turn is over "left", whose parent is the window; the window logs only
    // the message's number.
    ASSERT_TRUE(fDriver->Wheel(BPoint(62, 12), 3));
    ASSERT_TRUE(fDriver->Wheel(BPoint(5, 5), -1));
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "right: message " + std::to_string((uint32)B_MOUSE_WHEEL_CHANGED) + " 3",
                         "window: message " + std::to_string((uint32)B_MOUSE_WHEEL_CHANGED),
                     }));
}

TEST_F(InputTest, AMessageNoViewHandlesReachesTheWindow) {
    BMessage message('none');
    // Addressed to "inner", the message climbs through "right" to the window, since neither view
    // is set to handle messages here. Sync() then waits for the window, because posting returns
    // before the message is handled.
    ASSERT_EQ(fWindow->PostMessage(&message, fInner), B_OK);
    ASSERT_TRUE(fDriver->Sync());
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"window: message " + std::to_string((uint32)'none')}));
}

}  // namespace
