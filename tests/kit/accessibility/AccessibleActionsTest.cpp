// What assistive technology can do to the views: press a button, select a
// row, move the focus; and what it may not: act on a disabled control, or on
// a window that a modal alert blocks.
#include "AccessibleViewsTest.h"

#include <Alert.h>
#include <Invoker.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using kit::AccessibleId;
using kit::AccessibleInfo;
using kit::AccessibleRole;
using kit::test::Read;
using kit::test::RunOn;
using kit::test::SelectionEntry;

class AccessibleActionsTest : public kit::test::AccessibleViewsTest {
protected:
    void SetUp() override {
        AccessibleViewsTest::SetUp();
        ShowSettingsWindow();
        fSaveId = IdOf(AccessibleRole::PushButton, "Save");
        fRebootId = IdOf(AccessibleRole::PushButton, "Save & Reboot");
        fLogoId = IdOf(AccessibleRole::PushButton, "logo");
        fListId = IdOf(AccessibleRole::List, "Modes List");
        fWindowId = IdOf(AccessibleRole::Frame, "Title");
    }

    int32 Selection() {
        return Read<int32>(fWindow, [this] { return fList->CurrentSelection(0); }).value_or(-2);
    }
    BView* Focus() {
        return Read<BView*>(fWindow, [this] { return fWindow->CurrentFocus(); }).value_or(nullptr);
    }
    std::vector<int32_t> SelectedRows() {
        int32_t rows[4] = {-1, -1, -1, -1};
        const int32_t count = fViews.SelectedChildren(fListId, rows, 4);
        return std::vector<int32_t>(rows, rows + std::min(count, 4));
    }

    AccessibleId fSaveId = 0;
    AccessibleId fRebootId = 0;
    AccessibleId fLogoId = 0;
    AccessibleId fListId = 0;
    AccessibleId fWindowId = 0;
};

TEST_F(AccessibleActionsTest, TheActionOfAButtonIsAClickAndIsRefusedWhileItIsDisabled) {
    EXPECT_TRUE(fViews.DoAction(fSaveId, 0));
    ASSERT_TRUE(fCommands.log.WaitFor("save"));

    // The logo's two states flip as on a click, and it is sent each time.
    EXPECT_TRUE(fViews.DoAction(fLogoId, 0));
    ASSERT_TRUE(fCommands.log.WaitForCount(2));
    EXPECT_EQ(Read<int32>(fWindow, [this] { return fLogo->Value(); }), B_CONTROL_ON);
    EXPECT_TRUE(fViews.DoAction(fLogoId, 0));
    ASSERT_TRUE(fCommands.log.WaitForCount(3));
    EXPECT_EQ(Read<int32>(fWindow, [this] { return fLogo->Value(); }), B_CONTROL_OFF);

    // Nothing else has an action, and a button has one only.
    EXPECT_FALSE(fViews.DoAction(fSaveId, 1));
    EXPECT_FALSE(fViews.DoAction(fListId, 0));
    EXPECT_FALSE(fViews.DoAction(fWindowId, 0));
    EXPECT_FALSE(fViews.DoAction(fViews.ChildAt(fListId, 0), 0));

    ASSERT_TRUE(RunOn(fWindow, [this] { fSave->SetEnabled(false); }));
    EXPECT_FALSE(fViews.DoAction(fSaveId, 0));
    // What the refused action would have sent came before this.
    EXPECT_TRUE(fViews.DoAction(fRebootId, 0));
    ASSERT_TRUE(fCommands.log.WaitForCount(4));
    EXPECT_EQ(fCommands.log.Entries(), (std::vector<std::string>{"save", "abot", "abot", "rebt"}));
}

TEST_F(AccessibleActionsTest, NothingActsOnAWindowThatAModalAlertBlocks) {
    auto* alert = new BAlert("Notice", "Something happened.", "Later", "Ok");
    ASSERT_EQ(alert->Go(new BInvoker(new BMessage('chos'), &fCommands)), B_OK);
    kit::test::WindowDriver alertDriver(alert);
    ASSERT_TRUE(alertDriver.Sync());
    const AccessibleId later = IdOf(AccessibleRole::PushButton, "Later");

    EXPECT_FALSE(fViews.DoAction(fSaveId, 0));
    EXPECT_FALSE(fViews.SetChildSelected(fListId, 2, true));
    EXPECT_FALSE(fViews.ClearSelection(fListId));
    EXPECT_FALSE(fViews.GrabFocus(fListId));
    EXPECT_FALSE(fViews.GrabFocus(fWindowId));

    // The alert itself takes them; once it is gone, the window does again.
    EXPECT_TRUE(fViews.DoAction(later, 0));
    ASSERT_TRUE(fCommands.log.WaitFor("chos"));
    ASSERT_TRUE(Display().WaitUntilGone(alertDriver.Id(), kit::test::kWait));
    EXPECT_TRUE(fViews.DoAction(fSaveId, 0));
    ASSERT_TRUE(fCommands.log.WaitForCount(2));
    EXPECT_EQ(fCommands.log.Entries(), (std::vector<std::string>{"chos", "save"}));
    EXPECT_EQ(Selection(), -1);
    EXPECT_EQ(Focus(), nullptr);
}

TEST_F(AccessibleActionsTest, SelectingARowSelectsItInTheListAndIsHeard) {
    ASSERT_TRUE(fDriver->Sync());
    fEvents.log.Clear();
    // The last row, below what the list shows: selected and scrolled to.
    const int32_t last = (int32_t)kModes.size() - 1;
    EXPECT_TRUE(fViews.SetChildSelected(fListId, last, true));
    EXPECT_EQ(Selection(), last);
    EXPECT_TRUE(fEvents.log.WaitFor(SelectionEntry(fListId)));
    EXPECT_EQ(SelectedRows(), std::vector<int32_t>{last});
    AccessibleInfo row;
    ASSERT_TRUE(fViews.Describe(fViews.ChildAt(fListId, last), &row));
    EXPECT_NE(row.states & kit::kAccessibleShowing, 0u);
    EXPECT_NE(row.states & kit::kAccessibleSelected, 0u);

    EXPECT_TRUE(fViews.SetChildSelected(fListId, last, false));
    EXPECT_EQ(Selection(), -1);
    EXPECT_EQ(SelectedRows(), std::vector<int32_t>{});

    EXPECT_TRUE(fViews.SetChildSelected(fListId, 2, true));
    EXPECT_EQ(SelectedRows(), std::vector<int32_t>{2});
    EXPECT_TRUE(fViews.ClearSelection(fListId));
    EXPECT_EQ(Selection(), -1);

    // Rows that are not there, and nodes without rows.
    EXPECT_FALSE(fViews.SetChildSelected(fListId, last + 1, true));
    EXPECT_FALSE(fViews.SetChildSelected(fListId, -1, true));
    EXPECT_FALSE(fViews.SetChildSelected(fSaveId, 0, true));
    EXPECT_FALSE(fViews.ClearSelection(fWindowId));
    EXPECT_EQ(fViews.SelectedChildren(fSaveId, nullptr, 0), 0);
    EXPECT_EQ(Selection(), -1);
}

TEST_F(AccessibleActionsTest, GrabFocusMovesTheFocusToANavigableViewAndActivatesItsWindow) {
    EXPECT_TRUE(fViews.GrabFocus(fListId));
    EXPECT_EQ(Focus(), fList);
    EXPECT_TRUE(fViews.GrabFocus(fSaveId));
    EXPECT_EQ(Focus(), fSave);
    // Neither the plain view nor a row takes the focus.
    EXPECT_FALSE(fViews.GrabFocus(IdOf(AccessibleRole::Panel, "")));
    EXPECT_FALSE(fViews.GrabFocus(fViews.ChildAt(fListId, 0)));
    EXPECT_EQ(Focus(), fSave);

    ShowOtherWindow("Other");
    EXPECT_TRUE(fViews.GrabFocus(fListId));
    ASSERT_TRUE(fDriver->Sync());
    EXPECT_EQ(Focus(), fList);
    EXPECT_EQ(Display().ActiveWindow(), fDriver->Id());
    EXPECT_EQ(Read<bool>(fWindow, [this] { return fWindow->IsActive(); }), true);
}

}  // namespace
