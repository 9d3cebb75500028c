// Invokers and controls: the message an invoker owns, its target and the
// errors of Invoke(), the window as the default target, repainting only on
// change, disabled controls, and the parent's background.
#include "AppTest.h"
#include "ControlTestSupport.h"
#include "LooperCall.h"
#include "WindowDriver.h"

#include <Button.h>
#include <Control.h>
#include <Invoker.h>
#include <Looper.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

namespace {

using kit::test::Read;
using kit::test::Receiver;
using kit::test::RunOn;
using kit::test::WindowDriver;

// A message that tells when it is deleted.
class TrackedMessage : public BMessage {
public:
    // The count belongs to the test and must outlive the message, whose destructor writes to it.
    TrackedMessage(uint32 what, int* deletions) : BMessage(what), fDeletions(deletions) {}
    ~TrackedMessage() override { ++*fDeletions; }

private:
    int* fDeletions;
};

TEST(InvokerTest, OwnsItsMessage) {
    int deletions = 0;
    {
        // The invoker now owns the message; the test keeps no pointer to it and must not delete
        // it.
        BInvoker invoker(new TrackedMessage('frst', &deletions), nullptr);
        auto* second = new TrackedMessage('scnd', &deletions);
        invoker.SetMessage(second);
        EXPECT_EQ(deletions, 1) << "the replaced message is deleted";
        // The case where deleting the old message before storing the new one would leave the
        // invoker with a dead pointer. The count stays at 1, and the message can still be read
        // afterwards.
        invoker.SetMessage(second);
        EXPECT_EQ(deletions, 1) << "setting the same message keeps it";
        EXPECT_EQ(invoker.Command(), 'scnd');
    }
    EXPECT_EQ(deletions, 2) << "the last message goes with the invoker";
}

TEST(InvokerTest, ReportsWhyItCannotInvoke) {
    // Neither looper is ever run. Invoke() can still succeed, because B_OK tells that the message
    // was delivered to the looper's queue and not that anyone handled it.
    BLooper* looper = new BLooper("target");
    BLooper* other = new BLooper("other");
    BHandler inLooper("in");
    BHandler loose("loose");
    looper->AddHandler(&inLooper);

    BInvoker invoker;
    EXPECT_EQ(invoker.Invoke(), B_BAD_VALUE) << "no message";
    invoker.SetMessage(new BMessage('test'));
    EXPECT_EQ(invoker.Invoke(), B_BAD_PORT_ID) << "no target";
    // Two reasons for a refusal: this handler belongs to no looper, and the next one belongs to a
    // looper other than the one named. Target() stays null after both.
    EXPECT_EQ(invoker.SetTarget(&loose), B_BAD_HANDLER);
    EXPECT_EQ(invoker.SetTarget(&inLooper, other), B_BAD_HANDLER);
    EXPECT_EQ(invoker.Target(), nullptr) << "a refused target changes nothing";
    EXPECT_EQ(invoker.SetTarget(&inLooper), B_OK);
    BLooper* targetLooper = nullptr;
    EXPECT_EQ(invoker.Target(&targetLooper), &inLooper);
    EXPECT_EQ(targetLooper, looper);
    EXPECT_EQ(invoker.Invoke(), B_OK);

    looper->Lock();
    // The handler is a local object, so it is taken out before Quit() deletes the looper. The
    // invoker is not told; it has to notice by itself, on the next Invoke(), that its target can
    // no longer be reached.
    looper->RemoveHandler(&inLooper);
    looper->Quit();  // never ran: deleted at once
    EXPECT_EQ(invoker.Invoke(), B_BAD_PORT_ID) << "the target's looper is gone";
    other->Lock();
    other->Quit();
}

// A window that logs the messages that reach it.
class LoggingWindow : public BWindow {
public:
    // The log is only pointed to and must outlive the window; in ControlTest it is a member of the
    // fixture.
    explicit LoggingWindow(kit::test::EventLog* log)
        : BWindow(BRect(0, 0, 199, 99), "controls", B_TITLED_WINDOW, 0), fLog(log) {}
    // Whatever is not 'push' goes on to BWindow, which still has its own messages to handle.
    void MessageReceived(BMessage* message) override {
        if (message->what == 'push')
            fLog->Add("window: push");
        else
            BWindow::MessageReceived(message);
    }

private:
    kit::test::EventLog* fLog;
};

// A control that counts how often it is drawn.
class CountingControl : public BControl {
public:
    // B_NAVIGABLE lets Tab reach the control, which the tests of disabled controls rely on.
    CountingControl(BRect frame, BMessage* message)
        : BControl(frame, "counting", "Label", message, B_FOLLOW_LEFT | B_FOLLOW_TOP,
                   B_WILL_DRAW | B_NAVIGABLE) {}
    // Counts without drawing anything. Draw() runs on the window's thread while the tests read the
    // number from theirs, hence the atomic.
    void Draw(BRect) override { draws++; }
    std::atomic<int> draws{0};
};

// A grey panel holding a button and a counting control:
//   button   (10, 10)-(89, 39), message 'push', no target set
//   counting (10, 50)-(89, 79)
class ControlTest : public kit::test::AppTest {
protected:
    // The panel gets its colour before the controls are added, and they must take it over. The
    // button comes first, which fixes the order of Tab. No target is set on purpose, so that the
    // tests see the default.
    void SetUp() override {
        AppTest::SetUp();
        fWindow = new LoggingWindow(&fLog);
        fPanel = new BView(fWindow->Bounds(), "panel", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
        fPanel->SetViewColor(200, 210, 220);
        fWindow->AddChild(fPanel);
        fButton = new BButton(BRect(10, 10, 89, 39), "push", "Push", new BMessage('push'));
        fCounting = new CountingControl(BRect(10, 50, 89, 79), new BMessage('cntg'));
        fPanel->AddChild(fButton);
        fPanel->AddChild(fCounting);
        fWindow->Show();
        fDriver = std::make_unique<WindowDriver>(fWindow);
        ASSERT_TRUE(fDriver->Sync());
    }

    kit::test::EventLog fLog;
    LoggingWindow* fWindow = nullptr;
    BView* fPanel = nullptr;
    BButton* fButton = nullptr;
    CountingControl* fCounting = nullptr;
    std::unique_ptr<WindowDriver> fDriver;
};

TEST_F(ControlTest, WithoutATargetTheWindowGetsTheMessage) {
    ASSERT_TRUE(fDriver->Click(BPoint(40, 20)));
    EXPECT_TRUE(fLog.WaitFor("window: push"));
    // The default is a real target, set on joining the window, and not just a fallback used while
    // invoking.
    EXPECT_EQ(Read<BHandler*>(fWindow, [this] { return fButton->Target(); }), fWindow);
}

// The order inside the function is what is tested: the handler joins the window, the button is
// aimed at it, and only then is the button added. Joining the window must not replace a target
// that is already there.
TEST_F(ControlTest, ATargetSetBeforeAttachingIsKept) {
    Receiver receiver;
    ASSERT_TRUE(RunOn(fWindow, [&] {
        fWindow->AddHandler(&receiver);
        auto* late = new BButton(BRect(100, 10, 189, 39), "late", "Late", new BMessage('late'));
        late->SetTarget(&receiver);
        fPanel->AddChild(late);
    }));
    ASSERT_TRUE(fDriver->Click(BPoint(140, 20)));
    EXPECT_TRUE(receiver.log.WaitFor("late"));
    // The receiver is a local variable, so it must leave the window before the test ends.
    EXPECT_TRUE(RunOn(fWindow, [&] { fWindow->RemoveHandler(&receiver); }));
}

TEST_F(ControlTest, InvokeTellsTheSourceAndTheValue) {
    Receiver receiver;
    ASSERT_TRUE(RunOn(fWindow, [&] {
        fWindow->AddHandler(&receiver);
        fCounting->SetTarget(&receiver);
        // 5 differs from both the on and the off value, so it can only have come from this call.
        // Capturing by reference works here because RunOn() returns after the function has run.
        fCounting->SetValue(5);
        fCounting->Invoke();
    }));
    ASSERT_TRUE(receiver.log.WaitFor("cntg"));
    BMessage message = receiver.Messages().at(0);
    int32 value = 0;
    void* source = nullptr;
    EXPECT_EQ(message.FindInt32("be:value", &value), B_OK);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(message.FindPointer("source", &source), B_OK);
    EXPECT_EQ(source, static_cast<BView*>(fCounting));
    EXPECT_TRUE(RunOn(fWindow, [&] { fWindow->RemoveHandler(&receiver); }));
}

// `same` must match what CountingControl starts with: value off, label "Label", enabled.
struct ChangeCase {
    const char* name;
    std::function<void(BControl*)> same;     // sets what the control has
    std::function<void(BControl*)> changed;  // sets something new
};

class ControlRepaintTest : public ControlTest, public ::testing::WithParamInterface<ChangeCase> {};

// Sync() follows each change so that a repaint, wanted or not, has happened before the count is
// read. The second check asks for exactly one more: a change drawn twice fails as well.
TEST_P(ControlRepaintTest, RepaintsOnlyWhenSomethingChanges) {
    const ChangeCase& c = GetParam();
    int before = fCounting->draws;
    ASSERT_TRUE(RunOn(fWindow, [&] { c.same(fCounting); }));
    ASSERT_TRUE(fDriver->Sync());
    EXPECT_EQ(fCounting->draws, before);
    ASSERT_TRUE(RunOn(fWindow, [&] { c.changed(fCounting); }));
    ASSERT_TRUE(fDriver->Sync());
    EXPECT_EQ(fCounting->draws, before + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlRepaintTest,
    ::testing::Values(ChangeCase{"Value", [](BControl* c) { c->SetValue(B_CONTROL_OFF); },
                                 [](BControl* c) { c->SetValue(B_CONTROL_ON); }},
                      ChangeCase{"Label", [](BControl* c) { c->SetLabel("Label"); },
                                 [](BControl* c) { c->SetLabel("Other"); }},
                      ChangeCase{"Enabled", [](BControl* c) { c->SetEnabled(true); },
                                 [](BControl* c) { c->SetEnabled(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlTest, ADisabledControlIgnoresInputAndTabPassesItBy) {
    ASSERT_TRUE(RunOn(fWindow, [this] { fButton->SetEnabled(false); }));
    ASSERT_TRUE(fDriver->Click(BPoint(40, 20)));
    // The button would be first in the order of Tab, so the focus landing on the counting control
    // shows that it was passed by.
    ASSERT_TRUE(fDriver->Tab());
    EXPECT_EQ(Read<BView*>(fWindow, [this] { return fWindow->CurrentFocus(); }), fCounting);
    ASSERT_TRUE(fDriver->Sync());
    EXPECT_TRUE(fLog.Entries().empty());

    ASSERT_TRUE(RunOn(fWindow, [this] { fButton->SetEnabled(true); }));
    // The counting control is the last one, so Tab starts again from the front and finds the
    // button.
    ASSERT_TRUE(fDriver->Tab());
    EXPECT_EQ(Read<BView*>(fWindow, [this] { return fWindow->CurrentFocus(); }), fButton)
        << "navigable again once enabled";
}

TEST_F(ControlTest, DisablingTheFocusedControlTakesTheFocusAway) {
    // Both calls run in one go on the window's thread, so no other event comes between gaining the
    // focus and losing it.
    ASSERT_TRUE(RunOn(fWindow, [this] {
        fButton->MakeFocus();
        fButton->SetEnabled(false);
    }));
    EXPECT_EQ(Read<BView*>(fWindow, [this] { return fWindow->CurrentFocus(); }), nullptr);
    // With the button focused and enabled, Space would send 'push' to the window; now the log must
    // stay empty.
    ASSERT_TRUE(fDriver->Key(" "));
    ASSERT_TRUE(fDriver->Sync());
    EXPECT_TRUE(fLog.Entries().empty());
}

TEST_F(ControlTest, AControlSitsOnItsParentsBackground) {
    // SetViewColor() was called on the panel alone, so the button can only have this colour from
    // its parent. The last number is alpha, fully opaque.
    EXPECT_EQ(Read<rgb_color>(fWindow, [this] { return fButton->ViewColor(); }),
              (rgb_color{200, 210, 220, 255}));
    // The button's clipped corner shows the panel.
    EXPECT_EQ(fDriver->Pixel(10, 10), (rgb_color{200, 210, 220, 255}));
}

}  // namespace
