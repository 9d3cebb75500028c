// Moravel when its logo image cannot be loaded: the window still has the list
// and the three command buttons, placed and working; only the logo button is
// missing.
#include "MoravelFixture.h"

#include <Button.h>

#include <vector>

namespace {

class WithoutLogo : public MoravelFixture {};

TEST_F(WithoutLogo, TheCommandButtonsArePlacedAndTargeted) {
    Start();
    struct Child {
        std::string name;
        BRect frame;
        bool targetsTheView;
    };
    std::vector<Child> children =
        kit::test::Read<std::vector<Child>>(Window(), [this] {
            std::vector<Child> children;
            BView* view = Window()->FindView("sview");
            for (int32 i = 0; i < view->CountChildren(); i++) {
                BView* child = view->ChildAt(i);
                BButton* button = dynamic_cast<BButton*>(child);
                // For a child that is not a button the cast gives null and the flag is false. That
                // holds for the list, whose flag is not checked.
                children.push_back(
                    {child->Name(), child->Frame(), button != nullptr && button->Target() == view});
            }
            return children;
        }).value_or(std::vector<Child>());
    // A failed read became an empty vector, so this also stops the test before the indexing below.
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0].name, "bsv");
    struct Expected {
        const char* name;
        BRect frame;
    } buttons[] = {{"Save", BRect(5, 115, 105, 155)},
                   {"Save & Reboot", BRect(105, 115, 205, 155)},
                   {"Cancel", BRect(205, 115, 305, 155)}};
    // Child 0 is the list, so button i is child i + 1. Neighbouring frames share an edge: Save
    // ends at 105, where Save & Reboot begins.
    for (size_t i = 0; i < std::size(buttons); i++) {
        SCOPED_TRACE(buttons[i].name);
        EXPECT_EQ(children[i + 1].name, buttons[i].name);
        EXPECT_EQ(children[i + 1].frame, buttons[i].frame);
        EXPECT_TRUE(children[i + 1].targetsTheView);
    }
}

TEST_F(WithoutLogo, SaveStillWorks) {
    Start();
    ASSERT_TRUE(SelectRow(8));
    ASSERT_TRUE(ClickViewWithoutWaiting("Save"));
    // Waits for the loop to end before the file is read, so the save is not caught half done.
    ASSERT_TRUE(Ended());
    EXPECT_EQ(SettingsContent(), SettingsFor("mode 1280 1024 8"));
}

TEST_F(WithoutLogo, CancelStillWorks) {
    Start();
    ASSERT_TRUE(ClickViewWithoutWaiting("Cancel"));
    ASSERT_TRUE(Ended());
    // The volume starts without a settings file, so an empty optional shows that Cancel made none.
    EXPECT_FALSE(SettingsContent());
}

}  // namespace
