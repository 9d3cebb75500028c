// Picture buttons: the two-state button the program's logo is, the on
// picture of a one-state button while pressed, keys, the focus frame, and
// the pictures the button owns.
#include "AppTest.h"
#include "ControlTestSupport.h"
#include "LooperCall.h"
#include "WindowDriver.h"

#include <Picture.h>
#include <PictureButton.h>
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

const rgb_color kRed = {255, 0, 0, 255};
const rgb_color kBlue = {0, 0, 255, 255};
const rgb_color kNavigation = ui_color(B_KEYBOARD_NAVIGATION_COLOR);

// A picture that counts its deletions.
class CountedPicture : public BPicture {
public:
    // Without a counter the picture behaves like any other, which suits tests that do not look at
    // ownership.
    explicit CountedPicture(int* deletions = nullptr) : fDeletions(deletions) {}
    ~CountedPicture() override {
        if (fDeletions != nullptr)
            ++*fDeletions;
    }

private:
    int* fDeletions;
};

// A picture filling (0, 0)-(59, 29) with `color`.
BPicture* SolidPicture(rgb_color color, int* deletions = nullptr) {
    auto* picture = new CountedPicture(deletions);
    // A view without a window is enough to record with. The colour is set between BeginPicture()
    // and EndPicture(), so it becomes part of the picture. The picture outlives the recorder and
    // belongs to the caller, who hands it to a button.
    BView recorder(BRect(0, 0, 59, 29), "recorder", B_FOLLOW_NONE, 0);
    recorder.BeginPicture(picture);
    recorder.SetHighColor(color);
    recorder.FillRect(BRect(0, 0, 59, 29));
    recorder.EndPicture();
    return picture;
}

// A picture button at (10, 10)-(69, 39) of a white window, aimed at a
// handler of the window.
class PictureButtonTest : public kit::test::AppTest {
protected:
    // Both edges count: 60 columns by 30 rows, the size of the pictures.
    static constexpr BRect kFrame = BRect(10, 10, 69, 39);

    // The button takes over both pictures, which may be one and the same. The receiver joins the
    // window before it becomes the target, since messages reach a handler through its looper; the
    // fixture keeps owning it.
    void Show(BPicture* off, BPicture* on, uint32 behavior) {
        fWindow = new BWindow(BRect(0, 0, 99, 49), "picture button", B_TITLED_WINDOW, 0);
        fReceiver = std::make_unique<Receiver>();
        fWindow->AddHandler(fReceiver.get());
        auto* panel = new BView(fWindow->Bounds(), "panel", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
        fWindow->AddChild(panel);
        fButton = new BPictureButton(BRect(0, 0, 59, 29), "logo", off, on, new BMessage('abot'),
                                     behavior);
        panel->AddChild(fButton);
        fButton->MoveTo(10, 10);
        fButton->SetTarget(fReceiver.get());
        fWindow->Show();
        fDriver = std::make_unique<WindowDriver>(fWindow);
        ASSERT_TRUE(fDriver->Sync());
    }

    int32 Value() {
        // -1 is no control value, so a failed read cannot pass for on or off.
        return Read<int32>(fWindow, [this] { return fButton->Value(); }).value_or(-1);
    }
    // The button's pixels inside the place of the focus frame.
    std::vector<rgb_color> Inside() { return Pixels(*fDriver, kFrame.InsetByCopy(1, 1)); }

    BWindow* fWindow = nullptr;
    BPictureButton* fButton = nullptr;
    std::unique_ptr<Receiver> fReceiver;
    std::unique_ptr<WindowDriver> fDriver;
};

TEST_F(PictureButtonTest, ATwoStateButtonTogglesAndInvokesOnEachClickAndLooksTheSame) {
    // One picture for both states, so a toggle must leave the image unchanged.
    BPicture* logo = SolidPicture(kRed);
    Show(logo, logo, B_TWO_STATE_BUTTON);
    // Taken without the outer one-pixel border, where a click may bring up the focus frame.
    std::vector<rgb_color> before = Inside();
    EXPECT_EQ(CountPixels(*fDriver, kFrame, kRed), 60 * 30);

    const int32 expected[] = {B_CONTROL_ON, B_CONTROL_OFF, B_CONTROL_ON};
    for (int i = 0; i < 3; i++) {
        ASSERT_TRUE(fDriver->Click(BPoint(40, 25)));
        // Waiting for the message makes sure the click has been carried through before the value
        // is read.
        ASSERT_TRUE(fReceiver->log.WaitForCount(i + 1));
        EXPECT_EQ(Value(), expected[i]) << "click " << i + 1;
        EXPECT_EQ(Inside(), before) << "click " << i + 1;
    }
    EXPECT_EQ(fReceiver->log.Entries(), (std::vector<std::string>{"abot", "abot", "abot"}));
    EXPECT_EQ(
        Read<bool>(fWindow,
                   [&] { return fButton->EnabledOn() == logo && fButton->EnabledOff() == logo; }),
        true);
}

TEST_F(PictureButtonTest, ATwoStateButtonShowsThePictureOfItsValue) {
    Show(SolidPicture(kRed), SolidPicture(kBlue), B_TWO_STATE_BUTTON);
    ASSERT_TRUE(fDriver->MouseDown(BPoint(40, 25)));
    // The frame takes two rows of 60 and two columns of the 28 pixels between them: 1800 - 120 -
    // 56 = 1624 pixels of picture remain.
    EXPECT_EQ(CountPixels(*fDriver, kFrame, kBlue), 60 * 30 - 2 * 60 - 2 * 28)
        << "held: the state a release would give, inside the focus frame";
    ASSERT_TRUE(fDriver->MouseUp(BPoint(40, 25)));
    EXPECT_EQ(Value(), B_CONTROL_ON);
    EXPECT_EQ(CountPixels(*fDriver, kFrame, kBlue), 60 * 30 - 2 * 60 - 2 * 28);
    // The second click turns the value off again, so the other picture shows and no blue is left.
    ASSERT_TRUE(fDriver->Click(BPoint(40, 25)));
    EXPECT_EQ(Value(), B_CONTROL_OFF);
    EXPECT_EQ(CountPixels(*fDriver, kFrame, kBlue), 0);
}

TEST_F(PictureButtonTest, AOneStateButtonShowsTheOnPictureWhilePressedInside) {
    Show(SolidPicture(kRed), SolidPicture(kBlue), B_ONE_STATE_BUTTON);
    // Leaves out the focus frame's border, so the full 58 * 28 = 1624 pixels must have one colour
    // in either state.
    const BRect inside = kFrame.InsetByCopy(1, 1);
    const int area = 58 * 28;
    ASSERT_TRUE(fDriver->MouseDown(BPoint(40, 25)));
    EXPECT_EQ(CountPixels(*fDriver, inside, kBlue), area);
    // (90, 45) is outside the button, which ends at (69, 39), but still in the window. The button
    // goes back to its off picture while the mouse is held.
    ASSERT_TRUE(fDriver->MouseMove(BPoint(90, 45), B_PRIMARY_MOUSE_BUTTON));
    EXPECT_EQ(CountPixels(*fDriver, inside, kRed), area);
    ASSERT_TRUE(fDriver->MouseUp(BPoint(90, 45)));
    // Lets the window finish with the release first; an empty log would otherwise prove nothing.
    ASSERT_TRUE(fDriver->Sync());
    EXPECT_TRUE(fReceiver->log.Entries().empty()) << "released outside";

    // A press and release inside sends the message, yet the value stays off: this kind of button
    // keeps no state.
    ASSERT_TRUE(fDriver->Click(BPoint(40, 25)));
    ASSERT_TRUE(fReceiver->log.WaitFor("abot"));
    EXPECT_EQ(CountPixels(*fDriver, inside, kRed), area);
    EXPECT_EQ(Value(), B_CONTROL_OFF);
}

TEST_F(PictureButtonTest, TabGivesItTheFocusFrameAndSpaceOrEnterOperateIt) {
    BPicture* logo = SolidPicture(kRed);
    Show(logo, logo, B_TWO_STATE_BUTTON);
    EXPECT_EQ(CountPixels(*fDriver, kFrame, kNavigation), 0);
    ASSERT_TRUE(fDriver->Tab());
    // Top and bottom rows of 60 and two sides of 28, the corners counted once: 176 pixels.
    EXPECT_EQ(CountPixels(*fDriver, kFrame, kNavigation), 2 * 60 + 2 * 28);
    // Space turns it on and Enter off again, so two messages arrive and the value ends where it
    // began.
    ASSERT_TRUE(fDriver->Key(" "));
    ASSERT_TRUE(fDriver->Key("\n"));
    ASSERT_TRUE(fReceiver->log.WaitForCount(2));
    EXPECT_EQ(Value(), B_CONTROL_OFF) << "toggled twice";
}

TEST(PictureButtonOwnershipTest, DeletesEachPictureItWasGivenOnce) {
    int deletions = 0;
    BPicture* shared = SolidPicture(kRed, &deletions);
    // Off and on are the same pointer here, so the button has to notice that and delete it once.
    // No window or message is needed for this.
    delete new BPictureButton(BRect(0, 0, 59, 29), "same", shared, shared, nullptr);
    EXPECT_EQ(deletions, 1) << "one picture as both";

    // Starts the count afresh, so that 2 means one deletion for each of the two different
    // pictures.
    deletions = 0;
    delete new BPictureButton(BRect(0, 0, 59, 29), "two", SolidPicture(kRed, &deletions),
                              SolidPicture(kBlue, &deletions), nullptr);
    EXPECT_EQ(deletions, 2);
}

}  // namespace
