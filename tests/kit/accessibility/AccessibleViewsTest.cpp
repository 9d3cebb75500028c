/*
 * Sets up what the accessibility tests share: a tree hooked into the kit for the length of a test,
 * a settings window at fixed coordinates, and a lookup of nodes by role and name. The hooks go in
 * first, so the tree hears of each window from its creation on. ShowSettingsWindow then fills the
 * view pointers and the driver that tests use, and returns once the window is active. The buttons'
 * messages reach the command log on the window's thread.
 */
#include "AccessibleViewsTest.h"

#include <Message.h>
#include <Picture.h>
#include <StringItem.h>

#include <gtest/gtest.h>

namespace kit::test {

// Takes the code apart from the high byte down, so the constant 'save' is logged as "save".
void CommandLog::MessageReceived(BMessage* message) {
    const uint32 what = message->what;
    log.Add({char(what >> 24), char(what >> 16), char(what >> 8), char(what)});
}

// Tests rely on the order: row 1 is "800 x 600", and the last row has to lie below the part of the
// list that shows.
const std::vector<std::string> AccessibleViewsTest::kModes = {
    "640 x 480",   "800 x 600",   "1024 x 768",  "1152 x 864",
    "1280 x 1024", "1600 x 1200", "1920 x 1080", "2560 x 1440",
};

void AccessibleViewsTest::SetUp() {
    // Before any window exists, and taken out only once the last is gone.
    fPreviousHooks = GetAccessibilityHooks();
    SetAccessibilityHooks(&fViews);
    fViews.SetEvents(&fEvents);
    AppTest::SetUp();
}

void AccessibleViewsTest::TearDown() {
    AppTest::TearDown();
    // The hooks point at a member of this fixture, so they have to be replaced before it is
    // destroyed.
    SetAccessibilityHooks(fPreviousHooks);
}

namespace {

// A picture of the logo's size, in one colour.
BPicture* LogoPicture() {
    auto* picture = new BPicture;
    BView recorder(BRect(0, 0, 59, 29), "recorder", B_FOLLOW_NONE, 0);
    recorder.BeginPicture(picture);
    recorder.SetHighColor(200, 0, 0);
    recorder.FillRect(BRect(0, 0, 59, 29));
    recorder.EndPicture();
    return picture;
}

}  // namespace

void AccessibleViewsTest::ShowSettingsWindow() {
    fWindow = new BWindow(BRect(0, 0, 315, 160), kTitle, B_TITLED_WINDOW,
                          B_NOT_RESIZABLE | B_NOT_ZOOMABLE);
    fWindow->MoveTo(kLeft, kTop);
    // The handler has to belong to the window's looper before the buttons are targeted at it
    // below, or their messages would have no thread to arrive on.
    fWindow->AddHandler(&fCommands);
    fMain = new BView(fWindow->Bounds(), "main", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    fWindow->AddChild(fMain);

    fList = new BListView(BRect(0, 0, 110, 80), "Modes List");
    for (const std::string& mode : kModes)
        fList->AddItem(new BStringItem(mode.c_str()));
    fScroll = new BScrollView("bsv", fList, B_FOLLOW_TOP, 0, false, true, B_FANCY_BORDER);
    fMain->AddChild(fScroll);
    fScroll->MoveTo(10, 10);

    const BRect buttonFrame(0, 0, 89, 24);
    fSave = new BButton(buttonFrame, "Save", "Save", new BMessage('save'));
    fReboot = new BButton(buttonFrame, "Save & Reboot", "Save & Reboot", new BMessage('rebt'));
    fCancel = new BButton(buttonFrame, "Cancel", "Cancel", new BMessage('cncl'));
    BPicture* logo = LogoPicture();
    fLogo = new BPictureButton(BRect(0, 0, 59, 29), "logo", logo, logo, new BMessage('abot'),
                               B_TWO_STATE_BUTTON);
    // The order of adding is the order in which the tree lists the buttons, with the logo last.
    const float lefts[] = {5, 105, 205};
    BControl* buttons[] = {fSave, fReboot, fCancel};
    for (int i = 0; i < 3; i++) {
        fMain->AddChild(buttons[i]);
        buttons[i]->MoveTo(lefts[i], 115);
        buttons[i]->SetTarget(&fCommands);
    }
    fMain->AddChild(fLogo);
    fLogo->MoveTo(145, 10);
    fLogo->SetTarget(&fCommands);

    // Starts the window's thread. From here on the views are touched on that thread or under the
    // window's lock.
    fWindow->Show();
    fDriver = std::make_unique<WindowDriver>(fWindow);
    ASSERT_TRUE(fDriver->Sync());
    ASSERT_EQ(Read<bool>(fWindow, [this] { return fWindow->IsActive(); }), true);
}

BWindow* AccessibleViewsTest::ShowOtherWindow(const char* title) {
    auto* other = new BWindow(BRect(0, 0, 99, 49), title, B_TITLED_WINDOW, 0);
    other->MoveTo(500, 500);
    other->Show();
    WindowDriver driver(other);
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(driver.Sync());
    EXPECT_EQ(Read<bool>(other, [other] { return other->IsActive(); }), true);
    return other;
}

AccessibleId AccessibleViewsTest::IdOf(AccessibleRole role, const std::string& name) {
    const std::vector<WalkedNode> nodes = Walk(fViews);
    const WalkedNode* node = Find(nodes, role, name);
    if (node == nullptr) {
        ADD_FAILURE() << "no " << RoleName(role) << " '" << name << "' in\n" << Outline(nodes);
        return kNoAccessible;
    }
    return node->id;
}

}  // namespace kit::test
