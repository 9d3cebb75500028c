// Push buttons: a click sends a copy of the button's message to its target,
// a release outside does not, Space and Enter invoke a focused button, the
// pressed look while held, and the focus mark.
#include "AppTest.h"
#include "ControlTestSupport.h"
#include "LooperCall.h"
#include "WindowDriver.h"

#include <Button.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using kit::test::CountPixels;
using kit::test::Pixels;
using kit::test::Read;
using kit::test::Receiver;
using kit::test::RunOn;
using kit::test::WindowDriver;

// The tests know the focus mark by this colour alone: a button without the focus must not contain
// a single pixel of it.
const rgb_color kNavigation = ui_color(B_KEYBOARD_NAVIGATION_COLOR);

// Two buttons on a white panel, as the program lays them out:
//   "Save"   (5, 20)-(105, 60), message 'save' with "extra" = 7
//   "Cancel" (105, 20)-(205, 60), message 'cncl'
// both aimed at a handler of the window.
class ButtonTest : public kit::test::AppTest {
protected:
    // The receiver joins the window before the buttons are aimed at it, because SetTarget()
    // refuses a handler without a looper. All of this is done before Show(), when the window's
    // thread starts.
    void SetUp() override {
        AppTest::SetUp();
        fWindow = new BWindow(BRect(0, 0, 319, 79), "buttons", B_TITLED_WINDOW, 0);
        fReceiver = std::make_unique<Receiver>();
        fWindow->AddHandler(fReceiver.get());
        auto* panel = new BView(fWindow->Bounds(), "panel", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
        panel->SetViewColor(255, 255, 255);
        fWindow->AddChild(panel);

        auto* save = new BMessage('save');
        save->AddInt32("extra", 7);
        fSave = new BButton(BRect(0, 0, 100, 40), "Save", "Save", save);
        fCancel = new BButton(BRect(0, 0, 100, 40), "Cancel", "Cancel", new BMessage('cncl'));
        panel->AddChild(fSave);
        panel->AddChild(fCancel);
        // The buttons are made at (0, 0) and moved afterwards, so the tests also cover a button
        // that has moved within its parent. Frames include their last pixel: Save ends at x = 105,
        // the very column where Cancel begins.
        fSave->MoveTo(5, 20);
        fCancel->MoveTo(105, 20);
        ASSERT_EQ(fSave->SetTarget(fReceiver.get()), B_OK);
        ASSERT_EQ(fCancel->SetTarget(fReceiver.get()), B_OK);
        fWindow->Show();
        fDriver = std::make_unique<WindowDriver>(fWindow);
        ASSERT_TRUE(fDriver->Sync());
    }

    std::vector<std::string> Log() { return fReceiver->log.Entries(); }

    BWindow* fWindow = nullptr;
    BButton* fSave = nullptr;
    BButton* fCancel = nullptr;
    std::unique_ptr<Receiver> fReceiver;
    std::unique_ptr<WindowDriver> fDriver;
};

TEST_F(ButtonTest, AClickSendsACopyOfItsMessageToTheTargetOnItsWindowsThread) {
    ASSERT_TRUE(fDriver->Click(BPoint(50, 40)));
    ASSERT_TRUE(fReceiver->log.WaitFor("save"));
    // One pixel inside the frame's corner, where a click must count as well. The first message is
    // awaited before this click, and the second by count, since both read "save".
    ASSERT_TRUE(fDriver->Click(BPoint(6, 21)));
    ASSERT_TRUE(fReceiver->log.WaitForCount(2));
    EXPECT_EQ(Log(), (std::vector<std::string>{"save", "save"}));

    std::vector<BMessage> messages = fReceiver->Messages();
    int32 extra = 0;
    EXPECT_EQ(messages[0].FindInt32("extra", &extra), B_OK);
    EXPECT_EQ(extra, 7);
    void* source = nullptr;
    EXPECT_EQ(messages[0].FindPointer("source", &source), B_OK);
    // The field holds an untyped pointer, so the button is converted to BView* before comparing:
    // it has more than one base class, and their addresses can differ.
    EXPECT_EQ(source, static_cast<BView*>(fSave));
    int64 when = 0;
    EXPECT_EQ(messages[0].FindInt64("when", &when), B_OK);

    // The button keeps its own message as it was.
    EXPECT_EQ(Read<bool>(fWindow,
                         [this] {
                             // "when" is added on sending. Its absence here shows that it went
                             // into a copy and that the next click starts from the same message as
                             // the first.
                             BMessage* own = fSave->Message();
                             return own != nullptr && own->what == 'save' &&
                                    !own->HasData("when", B_INT64_TYPE);
                         }),
              true);
}

TEST_F(ButtonTest, OnlyAReleaseInsideThePressedButtonInvokesIt) {
    // Pressed on Save, released over Cancel: neither is invoked.
    ASSERT_TRUE(fDriver->MouseDown(BPoint(50, 40)));
    // The button stays held during the move, so Save is still the one pressed, although the
    // pointer is now over Cancel.
    ASSERT_TRUE(fDriver->MouseMove(BPoint(150, 40), B_PRIMARY_MOUSE_BUTTON));
    ASSERT_TRUE(fDriver->MouseUp(BPoint(150, 40)));
    // Out and back in before the release: invoked.
    ASSERT_TRUE(fDriver->MouseDown(BPoint(50, 40)));
    // y = 70 is below the button, which ends at 60, but still inside the window, whose last row is
    // 79.
    ASSERT_TRUE(fDriver->MouseMove(BPoint(50, 70), B_PRIMARY_MOUSE_BUTTON));
    ASSERT_TRUE(fDriver->MouseMove(BPoint(60, 45), B_PRIMARY_MOUSE_BUTTON));
    ASSERT_TRUE(fDriver->MouseUp(BPoint(60, 45)));
    // The log is read after Sync(), so that a message sent by mistake has had time to arrive. Just
    // one "save" may be there, from the second press.
    ASSERT_TRUE(fDriver->Sync());
    EXPECT_EQ(Log(), (std::vector<std::string>{"save"}));
}

TEST_F(ButtonTest, ThePressedLookShowsWhileTheMouseIsHeldInside) {
    const BRect frame(5, 20, 105, 60);
    // Taken before the first press, so without the focus mark. The later pictures use the same
    // frame, so equal indexes mean the same pixel.
    std::vector<rgb_color> normal = Pixels(*fDriver, frame);

    ASSERT_TRUE(fDriver->MouseDown(BPoint(50, 40)));
    std::vector<rgb_color> pressed = Pixels(*fDriver, frame);
    EXPECT_NE(pressed, normal);
    EXPECT_EQ(Read<int32>(fWindow, [this] { return fSave->Value(); }), B_CONTROL_ON);

    // Held but outside: the button must look released, and going back in must bring back exactly
    // the pressed picture.
    ASSERT_TRUE(fDriver->MouseMove(BPoint(50, 75), B_PRIMARY_MOUSE_BUTTON));
    std::vector<rgb_color> outside = Pixels(*fDriver, frame);
    ASSERT_TRUE(fDriver->MouseMove(BPoint(50, 40), B_PRIMARY_MOUSE_BUTTON));
    EXPECT_EQ(Pixels(*fDriver, frame), pressed);
    ASSERT_TRUE(fDriver->MouseUp(BPoint(50, 40)));
    std::vector<rgb_color> released = Pixels(*fDriver, frame);
    EXPECT_EQ(Read<int32>(fWindow, [this] { return fSave->Value(); }), B_CONTROL_OFF);

    // The press gave the button the focus: apart from its mark, it looks as
    // it did before.
    EXPECT_EQ(outside, released);
    EXPECT_GT(CountPixels(*fDriver, frame, kNavigation), 0);
    int differing = 0;
    // Pixels in the mark's colour are left out, since the mark is the one thing allowed to be new.
    for (size_t i = 0; i < normal.size(); i++)
        differing += normal[i] != released[i] && released[i] != kNavigation ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

// One key, whether Cancel has the focus when it is typed, and whether Cancel's message must
// follow.
struct KeyCase {
    const char* name;
    const char* key;
    bool focused;
    bool invokes;
};

class ButtonKeyTest : public ButtonTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ButtonKeyTest, SpaceAndEnterInvokeTheFocusedButton) {
    const KeyCase& c = GetParam();
    if (c.focused) {
        // Cancel and not Save, the first button, so that the case shows the key going to the
        // button with the focus. Without this call no button has the focus and Space reaches none.
        // RunOn() is used because the window is already running.
        ASSERT_TRUE(RunOn(fWindow, [this] { fCancel->MakeFocus(); }));
    }
    ASSERT_TRUE(fDriver->Key(c.key));
    ASSERT_TRUE(fDriver->Sync());
    // The whole log is compared, so a second message, or one from Save, fails the test as well.
    EXPECT_EQ(Log(), c.invokes ? std::vector<std::string>{"cncl"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonKeyTest,
                         ::testing::Values(KeyCase{"Space", " ", true, true},
                                           KeyCase{"Enter", "\n", true, true},
                                           KeyCase{"OtherKey", "x", true, false},
                                           KeyCase{"SpaceWithoutFocus", " ", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, TabAndClicksMoveTheFocusMarkBetweenButtons) {
    const BRect saveFrame(5, 20, 105, 60);
    // Starts at 106, not 105: column 105 is shared with Save, and a mark on Save's edge would
    // otherwise be counted for Cancel.
    const BRect cancelFrame(106, 20, 205, 60);
    EXPECT_EQ(CountPixels(*fDriver, saveFrame, kNavigation), 0);

    // Nothing has the focus yet, so the first Tab goes to the first button added and the next one
    // to Cancel.
    ASSERT_TRUE(fDriver->Tab());
    EXPECT_EQ(Read<BView*>(fWindow, [this] { return fWindow->CurrentFocus(); }), fSave);
    EXPECT_GT(CountPixels(*fDriver, saveFrame, kNavigation), 0);
    EXPECT_EQ(CountPixels(*fDriver, cancelFrame, kNavigation), 0);

    ASSERT_TRUE(fDriver->Tab());
    EXPECT_EQ(CountPixels(*fDriver, saveFrame, kNavigation), 0) << "the old mark is erased";
    EXPECT_GT(CountPixels(*fDriver, cancelFrame, kNavigation), 0);

    // Save lost the focus to Cancel just before, so the click has to bring it back and erase
    // Cancel's mark.
    ASSERT_TRUE(fDriver->Click(BPoint(30, 30)));
    EXPECT_EQ(Read<BView*>(fWindow, [this] { return fWindow->CurrentFocus(); }), fSave);
    EXPECT_GT(CountPixels(*fDriver, saveFrame, kNavigation), 0);
    EXPECT_EQ(CountPixels(*fDriver, cancelFrame, kNavigation), 0);
}

}  // namespace
