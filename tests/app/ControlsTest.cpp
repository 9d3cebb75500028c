// The controls of Moravel's window: how they are built and placed, and how
// they answer the mouse and the keyboard.
#include "MoravelFixture.h"
#include "PictureBounds.h"

#include "Globals.h"
#include "ModeTable.h"

#include <Button.h>
#include <InterfaceDefs.h>
#include <ListView.h>
#include <Message.h>
#include <PictureButton.h>
#include <ScrollView.h>
#include <StringItem.h>

#include <vector>

namespace {

// A plain copy of what one child of "sview" reports, taken while the window is being read, so that
// the expectations can run afterwards on values and not on live views.
struct ControlInfo {
    std::string name;
    std::string kind;
    std::string label;
    BRect frame;
    // This and the label keep their defaults for a child that is no BControl, such as the scroll
    // view.
    uint32 command = 0;
    bool targetsTheView = false;
    uint32 resizingMode = 0;
    uint32 flags = 0;
};

class Controls : public MoravelFixture {};

TEST_F(Controls, AreBuiltInOrderWhereTheyBelong) {
    Start();
    // Everything the test checks is gathered in one read, so all the values describe the same
    // moment.
    struct Tree {
        std::vector<ControlInfo> children;
        std::vector<std::string> rows;
        int32 selection = 0;
        bool listInScrollView = false;
        BRect listFrame;
        bool hasVerticalBarOnly = false;
        uint32 logoBehavior = 0;
        bool samePicture = false;
        BRect pictureBounds;
    };
    // The callback records and asserts nothing; a read that yields no value leaves the optional
    // empty, and the ASSERT_TRUE below stops the test before it is dereferenced.
    std::optional<Tree> tree = kit::test::Read<Tree>(Window(), [this] {
        Tree tree;
        BView* view = Window()->FindView("sview");
        for (int32 i = 0; i < view->CountChildren(); i++) {
            BView* child = view->ChildAt(i);
            ControlInfo info;
            info.name = child->Name();
            info.frame = child->Frame();
            info.resizingMode = child->ResizingMode();
            info.flags = child->Flags();
            if (BScrollView* scroll = dynamic_cast<BScrollView*>(child)) {
                info.kind = "scroll";
                // The link is checked from both ends: the scroll view must scroll this list and
                // also be its direct parent.
                tree.listInScrollView = scroll->Target() == blv && blv->Parent() == scroll;
                tree.hasVerticalBarOnly = scroll->ScrollBar(B_VERTICAL) != nullptr &&
                                          scroll->ScrollBar(B_HORIZONTAL) == nullptr;
            } else if (BPictureButton* logo = dynamic_cast<BPictureButton*>(child)) {
                info.kind = "picture";
                tree.logoBehavior = logo->Behavior();
                // Compares pointers, so both states must share one BPicture object, not two that
                // look alike.
                tree.samePicture = logo->EnabledOff() == logo->EnabledOn();
                tree.pictureBounds = kit::test::PictureBounds(logo->EnabledOff());
            } else if (dynamic_cast<BButton*>(child) != nullptr) {
                info.kind = "button";
            }
            // Kept apart from the chain above because BButton and BPictureButton both derive from
            // BControl and share these fields.
            if (BControl* control = dynamic_cast<BControl*>(child)) {
                // A control may have no label, and building a std::string from null is undefined;
                // the logo's missing label is thus recorded as "".
                info.label = control->Label() != nullptr ? control->Label() : "";
                info.command = control->Command();
                info.targetsTheView = control->Target() == view;
            }
            tree.children.push_back(info);
        }
        for (int32 i = 0; i < blv->CountItems(); i++)
            tree.rows.push_back(static_cast<BStringItem*>(blv->ItemAt(i))->Text());
        tree.selection = blv->CurrentSelection(0);
        tree.listFrame = blv->Frame();
        return tree;
    });
    ASSERT_TRUE(tree);

    const uint32 kButtonFlags = B_WILL_DRAW | B_NAVIGABLE;
    const uint32 kFollow = B_FOLLOW_LEFT | B_FOLLOW_TOP;
    struct Expected {
        const char* name;
        const char* kind;
        const char* label;
        BRect frame;
        uint32 command;
    } expected[] = {
        {"bsv", "scroll", "", BRect(), 0},
        {"Save", "button", "Save", BRect(5, 115, 105, 155), 'save'},
        {"Save & Reboot", "button", "Save & Reboot", BRect(105, 115, 205, 155), 'rebt'},
        {"Cancel", "button", "Cancel", BRect(205, 115, 305, 155), 'cncl'},
        {"logo", "picture", "", BRect(145, 10, 310, 70), 'abot'},
    };
    // Fatal on a mismatch, since the loop indexes both sequences with the same i.
    ASSERT_EQ(tree->children.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); i++) {
        SCOPED_TRACE(expected[i].name);
        const ControlInfo& child = tree->children[i];
        EXPECT_EQ(child.name, expected[i].name);
        EXPECT_EQ(child.kind, expected[i].kind);
        // The scroll view is checked for its position and resizing mode alone; the empty BRect in
        // its table row is a placeholder that is not compared.
        if (i == 0) {
            EXPECT_EQ(child.frame.LeftTop(), BPoint(10, 10));
            EXPECT_EQ(child.resizingMode, (uint32)B_FOLLOW_TOP);
            continue;
        }
        EXPECT_EQ(child.label, expected[i].label);
        EXPECT_EQ(child.frame, expected[i].frame);
        EXPECT_EQ(child.command, expected[i].command);
        EXPECT_TRUE(child.targetsTheView);
        EXPECT_EQ(child.resizingMode, kFollow);
        EXPECT_EQ(child.flags, kButtonFlags);
    }

    EXPECT_TRUE(tree->listInScrollView);
    EXPECT_TRUE(tree->hasVerticalBarOnly);
    // BRect's width is right minus left, so 110 spans 111 pixel columns. The list's frame is
    // relative to its parent, the scroll view, which is why its size is compared and not its
    // position.
    EXPECT_EQ(tree->listFrame.Width(), 110);
    EXPECT_EQ(tree->listFrame.Height(), 80);
    // Fatal, because the loop below reads kModeCount rows; it ties each row's text to the mode
    // table entry with the same index.
    ASSERT_EQ(tree->rows.size(), static_cast<size_t>(kModeCount));
    for (int i = 0; i < kModeCount; i++)
        EXPECT_EQ(tree->rows[i], kModeTable[i].label);
    EXPECT_LT(tree->selection, 0) << "nothing is selected at start";

    EXPECT_EQ(tree->logoBehavior, (uint32)B_TWO_STATE_BUTTON);
    EXPECT_TRUE(tree->samePicture);
    // Edges are inclusive: the button's frame gives 310 - 145 = 165 and 70 - 10 = 60, so the
    // picture fills it exactly.
    EXPECT_EQ(tree->pictureBounds, BRect(0, 0, 165, 60)) << "the logo picture is 166 x 61";
}

TEST_F(Controls, TheLogoIsDrawnInItsButton) {
    Start();
    BRect logo = FrameOf("logo");
    ASSERT_EQ(logo, BRect(145, 10, 310, 70));
    // The logo is a picture on white: much of it is coloured, and nothing of
    // it spills past its frame onto the white around it.
    int coloured = 0;
    // Both loops include the far edge, covering 166 columns by 61 rows, 10126 pixels.
    for (int32 y = logo.top; y <= logo.bottom; y++) {
        for (int32 x = logo.left; x <= logo.right; x++) {
            // A pixel that cannot be read counts as white, so failed reads cannot help the test
            // pass.
            rgb_color pixel = Driver().Pixel(x, y).value_or(rgb_color{255, 255, 255, 255});
            if (pixel.red < 200 || pixel.green < 200 || pixel.blue < 200)
                coloured++;
        }
    }
    // Integer division makes the limit 1012, so at least 1013 pixels must have some channel below
    // 200.
    EXPECT_GT(coloured, 166 * 61 / 10);
    for (int32 x = logo.left; x <= logo.right; x++) {
        // Samples the row at y = 72, two below the frame's last row. Here an unreadable pixel
        // fails, as an empty optional equals no colour.
        EXPECT_EQ(Driver().Pixel(x, logo.bottom + 2), (rgb_color{255, 255, 255, 255})) << x;
    }
}

TEST_F(Controls, AClickOnTheFifthRowSelectsIndexFour) {
    Start();
    // Rows count from zero, so 4 is the fifth.
    ASSERT_TRUE(Driver().Click(Center(RowFrame(4))));
    EXPECT_EQ(Selection(), 4);
    // The click must also move the keyboard focus to the list.
    EXPECT_EQ(FocusName(), "Modes List");
    EXPECT_EQ(
        kit::test::Read<std::string>(
            Window(),
            [] {
                return static_cast<BStringItem*>(blv->ItemAt(blv->CurrentSelection(0)))->Text();
            }),
        "800   x  600 x 8");
}

TEST_F(Controls, TheKeysReachTheLastRowAndShowIt) {
    Start();
    // Puts the selection on a known row and the focus on the list, so that the keys that follow go
    // there.
    ASSERT_TRUE(Driver().Click(Center(RowFrame(0))));
    ASSERT_EQ(Selection(), 0);
    const BRect list = FrameOf("Modes List");

    // A selection of -1 stands for "further down than the previous step" and is used where the
    // exact row depends on the page size. After Home the previous row is 0, so Page Down must land
    // on 1 or more.
    struct Step {
        const char* key;
        int32 selection;
    } steps[] = {
        {"\x1f", 1},                 // Down
        {"\x1f", 2},  {"\x04", 11},  // End
        {"\x1e", 10},                // Up
        {"\x01", 0},                 // Home
        {"\x0c", -1},                // Page Down: further down, whatever the page
    };
    int32 before = 0;
    for (const Step& step : steps) {
        ASSERT_TRUE(Driver().Key(step.key));
        int32 now = Selection();
        if (step.selection >= 0)
            EXPECT_EQ(now, step.selection) << "after key " << int(step.key[0]);
        else
            EXPECT_GT(now, before);
        // The selected row is in view, inside the list's frame.
        BRect row = RowFrame(now);
        // Both edges are tested, so a row that is only partly scrolled into view fails. Its frame
        // is read again after each key because scrolling moves it.
        EXPECT_GE(row.top, list.top) << now;
        EXPECT_LE(row.bottom, list.bottom) << now;
        before = now;
    }
}

TEST_F(Controls, TabVisitsTheControlsInOrder) {
    Start();
    std::vector<std::string> visited;
    // Five stops and one more press, to show that the focus wraps from the logo back to the list.
    for (int i = 0; i < 6; i++) {
        ASSERT_TRUE(Driver().Tab());
        visited.push_back(FocusName());
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"Modes List", "Save", "Save & Reboot", "Cancel",
                                                 "logo", "Modes List"}));
    // Going backwards from the list, the first stop, must wrap the other way to the logo.
    ASSERT_TRUE(Driver().Tab(true));
    EXPECT_EQ(FocusName(), "logo");
}

}  // namespace
