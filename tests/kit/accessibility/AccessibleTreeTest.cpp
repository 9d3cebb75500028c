// The tree a screen reader reads: the settings window's views with their
// roles, names, order, states and places on the screen, and an alert with its
// whole text and its buttons.
#include "AccessibleViewsTest.h"
#include "ShownAlert.h"

#include <Alert.h>
#include <Invoker.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace {

using kit::AccessibleId;
using kit::AccessibleInfo;
using kit::AccessibleRole;
using kit::kApplicationAccessible;
using kit::kNoAccessible;
using kit::test::Outline;
using kit::test::Read;
using kit::test::RunOn;
using kit::test::Walk;
using kit::test::WalkedNode;

// Both flags together mean the node can be seen on the screen. A row scrolled out of its list
// keeps kAccessibleVisible alone, so the table of states spells that flag out for the row "2560 x
// 1440".
constexpr uint32_t kShown = kit::kAccessibleShowing | kit::kAccessibleVisible;
constexpr uint32_t kEnabled = kit::kAccessibleEnabled;
constexpr uint32_t kFocusable = kit::kAccessibleFocusable;

// Each node's parent and index name it back: ChildAt(parent, index) is the
// node, and its children say it is their parent, at their index.
void ExpectLinkedBothWays(kit::AccessibleTree& tree, const std::vector<WalkedNode>& nodes) {
    // Points into the caller's vector, so a child's parent and index are checked against what the
    // same walk read, without asking the tree again.
    std::map<AccessibleId, const WalkedNode*> byId;
    for (const WalkedNode& node : nodes)
        byId[node.id] = &node;
    for (const WalkedNode& node : nodes) {
        SCOPED_TRACE(std::string(kit::test::RoleName(node.info.role)) + " '" + node.name + "'");
        EXPECT_EQ((int32_t)node.children.size(), node.info.childCount);
        // An index one past the last child and a negative one both have to come back as no node. A
        // reader may hold a count that is out of date by the time it asks.
        EXPECT_EQ(tree.ChildAt(node.id, node.info.childCount), kNoAccessible);
        EXPECT_EQ(tree.ChildAt(node.id, -1), kNoAccessible);
        // The application is the root: there is no parent through which to find it again.
        if (node.id != kApplicationAccessible) {
            EXPECT_EQ(tree.ChildAt(node.info.parent, node.info.indexInParent), node.id);
        }
        for (size_t i = 0; i < node.children.size(); i++) {
            auto child = byId.find(node.children[i]);
            // Needed before child->second is used. An ASSERT here leaves this helper only; the
            // calling test goes on with its next line.
            ASSERT_NE(child, byId.end());
            EXPECT_EQ(child->second->info.parent, node.id);
            EXPECT_EQ(child->second->info.indexInParent, (int32_t)i);
        }
    }
}

class AccessibleTreeTest : public kit::test::AccessibleViewsTest {};

TEST_F(AccessibleTreeTest, TheSettingsWindowIsItsViewsWithTheirRolesNamesAndOrder) {
    fViews.SetApplicationName("Sample");
    ShowSettingsWindow();
    const std::vector<WalkedNode> nodes = Walk(fViews);
    std::string rows;
    // Each level is indented by two spaces, and a row is five levels below the application (frame,
    // panel, scroll pane, list, row), which makes ten.
    for (const std::string& mode : kModes)
        rows += "          ListItem '" + mode + "'\n";
    // The window's title without its line feed; the logo, which shows a
    // picture only, by its view's name.
    EXPECT_EQ(Outline(nodes),
              "Application 'Sample'\n"
              "  Frame 'Title'\n"
              "    Panel ''\n"
              "      ScrollPane ''\n"
              "        List 'Modes List'\n" +
                  rows +
                  "        ScrollBar ''\n"
                  "      PushButton 'Save'\n"
                  "      PushButton 'Save & Reboot'\n"
                  "      PushButton 'Cancel'\n"
                  "      PushButton 'logo'\n");
    ExpectLinkedBothWays(fViews, nodes);

    for (const WalkedNode& node : nodes) {
        // Buttons alone offer an action, and the list alone a selection. The rows inside the list
        // report neither: they are selected through their list.
        const bool button = node.info.role == AccessibleRole::PushButton;
        EXPECT_EQ(node.info.actionCount, button ? 1 : 0) << node.name;
        EXPECT_EQ(node.info.selection, node.info.role == AccessibleRole::List) << node.name;
    }

    // A name longer than the buffer is cut there, and its length told.
    const AccessibleId reboot = IdOf(AccessibleRole::PushButton, "Save & Reboot");
    // Room for four characters and the ending NUL: "Save & Reboot" leaves "Save" here while the
    // call returns the full 13. The question marks make sure that a buffer left unwritten does not
    // pass.
    char cut[5] = "????";
    EXPECT_EQ(fViews.Name(reboot, cut, sizeof cut), strlen("Save & Reboot"));
    EXPECT_STREQ(cut, "Save");
}

TEST_F(AccessibleTreeTest, StatesFollowTheViewsAndTheWindowsActivation) {
    ShowSettingsWindow();
    // Done on the window's own thread, and finished before the tree is read. Select(1) picks the
    // second entry of kModes, "800 x 600", the one row expected to be selected.
    ASSERT_TRUE(RunOn(fWindow, [this] {
        fCancel->SetEnabled(false);
        fList->MakeFocus();
        fList->Select(1);
    }));
    struct Expected {
        AccessibleRole role;
        std::string name;
        uint32_t active;    // while the window is active
        uint32_t inactive;  // once another window is
    };
    // Rows are selectable but not focusable: the keyboard focus stays with the list that holds
    // them.
    const uint32_t row = kEnabled | kit::kAccessibleSelectable;
    // The two columns differ in just two rows: an inactive window's frame loses kAccessibleActive,
    // and its list loses kAccessibleFocused although it is still the window's focus view.
    // Selection stays as it is in both.
    const Expected table[] = {
        {AccessibleRole::Frame, "Title", kEnabled | kShown | kit::kAccessibleActive,
         kEnabled | kShown},
        {AccessibleRole::Panel, "", kEnabled | kShown, kEnabled | kShown},
        {AccessibleRole::ScrollPane, "", kEnabled | kShown, kEnabled | kShown},
        {AccessibleRole::List, "Modes List",
         kEnabled | kFocusable | kit::kAccessibleFocused | kShown, kEnabled | kFocusable | kShown},
        {AccessibleRole::ScrollBar, "", kEnabled | kShown, kEnabled | kShown},
        {AccessibleRole::PushButton, "Save", kEnabled | kFocusable | kShown,
         kEnabled | kFocusable | kShown},
        // Disabled: neither enabled nor reachable with the keyboard.
        {AccessibleRole::PushButton, "Cancel", kShown, kShown},
        {AccessibleRole::PushButton, "logo", kEnabled | kFocusable | kShown,
         kEnabled | kFocusable | kShown},
        {AccessibleRole::ListItem, "640 x 480", row | kShown, row | kShown},
        {AccessibleRole::ListItem, "800 x 600", row | kit::kAccessibleSelected | kShown,
         row | kit::kAccessibleSelected | kShown},
        // Below what the list shows: there, but not on the screen.
        {AccessibleRole::ListItem, "2560 x 1440", row | kit::kAccessibleVisible,
         row | kit::kAccessibleVisible},
    };
    // Walks the tree afresh on each call, so the second call sees the states after the change of
    // activation. A node that is not found ends this call of the lambda, not the test.
    auto check = [&](bool active) {
        const std::vector<WalkedNode> nodes = Walk(fViews);
        for (const Expected& e : table) {
            const WalkedNode* node = kit::test::Find(nodes, e.role, e.name);
            ASSERT_NE(node, nullptr) << e.name << " in\n" << Outline(nodes);
            EXPECT_EQ(node->info.states, active ? e.active : e.inactive)
                << kit::test::RoleName(e.role) << " '" << e.name << "'"
                << (active ? " active" : " inactive");
        }
    };
    check(true);

    ShowOtherWindow("Other");
    ASSERT_TRUE(fDriver->Sync());
    // Read gives an optional, so comparing with false also fails when the read itself did not
    // work. Without this check a window that is still active would show up below as wrong states
    // in the tree.
    ASSERT_EQ(Read<bool>(fWindow, [this] { return fWindow->IsActive(); }), false);
    check(false);
    AccessibleInfo other;
    ASSERT_TRUE(fViews.Describe(IdOf(AccessibleRole::Frame, "Other"), &other));
    EXPECT_EQ(other.states, kEnabled | kShown | kit::kAccessibleActive);
    // Windows are the application's children, here in the order they were shown: the settings
    // window is 0, this one 1, although this one is active.
    EXPECT_EQ(other.indexInParent, 1);
}

// Where each node is on the screen, in the display's pixels: the views' frames
// from the window's place, and each one's size, all twice as large on a
// display at double scale; and from the window's corner, in the window's own
// units, where the display cannot tell where windows are, as on Wayland.
struct ExtentsCase {
    const char* name;
    int32_t scale;
    bool knowsPlaces;
};

void PrintTo(const ExtentsCase& c, std::ostream* out) {
    *out << c.name;
}

// A display whose compositor places the windows and tells nobody where.
class PlacelessDisplay : public kit::OffscreenDisplay {
public:
    using OffscreenDisplay::OffscreenDisplay;
    bool KnowsWindowPlaces() const override { return false; }
};

class AccessibleExtentsTest : public kit::test::AccessibleViewsTest,
                              public ::testing::WithParamInterface<ExtentsCase> {};

TEST_P(AccessibleExtentsTest, AreTheViewsFramesInDevicePixels) {
    const int32_t scale = GetParam().scale;
    if (GetParam().knowsPlaces)
        kit::SetDisplay(std::make_unique<kit::OffscreenDisplay>(scale));
    else
        kit::SetDisplay(std::make_unique<PlacelessDisplay>(scale));
    ShowSettingsWindow();
    const int32_t rowHeight = Read<int32_t>(fWindow, [this] {
                                  return fList->ItemFrame(0).IntegerHeight() + 1;
                              }).value_or(0);
    ASSERT_GT(rowHeight, 0);
    struct Expected {
        AccessibleRole role;
        std::string name;
        int32_t x, y, width, height;
    };
    // On the screen, with the window at (100, 100).
    const Expected table[] = {
        {AccessibleRole::Frame, "Title", 100, 100, 316, 161},
        {AccessibleRole::Panel, "", 100, 100, 316, 161},
        // The list's frame grown by the border and the bar, at (10, 10).
        {AccessibleRole::ScrollPane, "", 110, 110, 129, 85},
        {AccessibleRole::List, "Modes List", 112, 112, 111, 81},
        {AccessibleRole::ScrollBar, "", 223, 111, 15, 83},
        {AccessibleRole::PushButton, "Save", 105, 215, 90, 25},
        {AccessibleRole::PushButton, "Save & Reboot", 205, 215, 90, 25},
        {AccessibleRole::PushButton, "logo", 245, 110, 60, 30},
        {AccessibleRole::ListItem, "640 x 480", 112, 112, 111, rowHeight},
        {AccessibleRole::ListItem, "800 x 600", 112, 112 + rowHeight, 111, rowHeight},
    };
    const int32_t origin = GetParam().knowsPlaces ? 0 : 100;
    const int32_t units = GetParam().knowsPlaces ? scale : 1;
    const std::vector<WalkedNode> nodes = Walk(fViews);
    for (const Expected& e : table) {
        const WalkedNode* node = kit::test::Find(nodes, e.role, e.name);
        ASSERT_NE(node, nullptr) << e.name;
        EXPECT_EQ(
            std::vector<int32_t>({node->info.x, node->info.y, node->info.width, node->info.height}),
            std::vector<int32_t>({units * (e.x - origin), units * (e.y - origin), units * e.width,
                                  units * e.height}))
            << kit::test::RoleName(e.role) << " '" << e.name << "'";
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, AccessibleExtentsTest,
                         ::testing::Values(ExtentsCase{"Scale1", 1, true},
                                           ExtentsCase{"Scale2", 2, true},
                                           ExtentsCase{"PlacelessScale1", 1, false},
                                           ExtentsCase{"PlacelessScale2", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccessibleTreeTest, AnAlertIsItsWholeTextAndItsButtonsWithValidNames) {
    ShowSettingsWindow();
    // More lines than an alert shows, and bytes that are not UTF-8 in the
    // title, the text and a label.
    std::string text = "Read this first.\n";
    // Enough lines that the alert has to leave some out. The check on the shown lines below makes
    // sure of it, since otherwise the comparison of the label would not tell the whole text from
    // the drawn one.
    for (int i = 1; i <= 120; i++)
        text += "Line " + std::to_string(i) + "\n";
    // U+FFFD, the replacement character, in UTF-8. One is expected for each invalid byte: "Caf\xE9
    // notice\n" is read as "Caf", this character and " notice", with the line feed gone as in the
    // settings window's title.
    const std::string replacement = "\xEF\xBF\xBD";
    auto* alert = new BAlert("Caf\xE9 notice\n", (text + "The end \xFF.").c_str(), "Later",
                             "Ok\xFF", nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
    // With an invoker Go returns at once instead of waiting for a button, so the test can read the
    // tree while the alert is up.
    ASSERT_EQ(alert->Go(new BInvoker(new BMessage('chos'), &fCommands)), B_OK);
    kit::test::WindowDriver driver(alert);
    ASSERT_TRUE(driver.Sync());
    std::optional<kit::test::ShownAlert> shown = kit::test::Inspect(alert);
    ASSERT_TRUE(shown);
    // The string looked for is the ellipsis in UTF-8, alone on its line, which stands for the
    // lines left out.
    ASSERT_NE(std::find(shown->lines.begin(), shown->lines.end(), "\xE2\x80\xA6"),
              shown->lines.end())
        << "the alert should leave lines out:\n"
        << shown->Text();

    const std::vector<WalkedNode> nodes = Walk(fViews);
    ExpectLinkedBothWays(fViews, nodes);
    const WalkedNode* frame = kit::test::Find(nodes, AccessibleRole::Frame, "Title");
    ASSERT_NE(frame, nullptr);
    // The alert was shown second, so it is child 1 of the application. Walking from its id leaves
    // the settings window out and makes the alert the unindented first line of the outline.
    const AccessibleId alertId = fViews.ChildAt(kApplicationAccessible, 1);
    ASSERT_NE(alertId, kNoAccessible);
    const std::vector<WalkedNode> alertNodes = Walk(fViews, alertId);
    EXPECT_EQ(Outline(alertNodes), "Alert 'Caf" + replacement +
                                       " notice'\n"
                                       "  Label '" +
                                       text + "The end " + replacement +
                                       ".'\n"
                                       "  PushButton 'Later'\n"
                                       "  PushButton 'Ok" +
                                       replacement + "'\n");
    // Stops the test before the nodes are read by index: 0 is the alert, 1 its text, 2 "Later" and
    // 3 the button labelled "Ok".
    ASSERT_EQ(alertNodes.size(), 4u);
    // The alert took the activation from the settings window, and unlike a plain frame it is also
    // modal.
    EXPECT_EQ(alertNodes[0].info.states,
              kEnabled | kShown | kit::kAccessibleActive | kit::kAccessibleModal);
    EXPECT_EQ(alertNodes[1].info.states, kEnabled | kShown | kit::kAccessibleMultiLine);
    // The default button has the focus.
    EXPECT_EQ(alertNodes[3].info.states, kEnabled | kFocusable | kit::kAccessibleFocused | kShown);
    // The button whose label had to be repaired can still be pressed like the others.
    EXPECT_EQ(alertNodes[3].info.actionCount, 1);
}

}  // namespace

TEST_F(AccessibleTreeTest, AButtonWithoutALabelSaysWhatItSends) {
    ShowSettingsWindow();
    // A picture button names its command, as its programmer wrote it; a
    // command that is no four characters by its number; a button with a
    // label needs no more than its label.
    ASSERT_TRUE(RunOn(fWindow, [this] {
        fCancel->SetLabel("");
        fCancel->SetMessage(new BMessage(7));
    }));
    const struct {
        AccessibleRole role;
        const char* name;
        std::string description;
    } cases[] = {
        {AccessibleRole::PushButton, "logo", "Sends 'abot'"},
        {AccessibleRole::PushButton, "Cancel", "Sends 7"},
        {AccessibleRole::PushButton, "Save", ""},
        {AccessibleRole::List, "Modes List", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AccessibleId id = IdOf(c.role, c.name);
        char text[64] = "?";
        EXPECT_EQ(fViews.Description(id, text, sizeof text), c.description.size());
        EXPECT_EQ(text, c.description);
    }
}

TEST_F(AccessibleTreeTest, TheScrollBarsValueIsWhereTheListIsScrolled) {
    ShowSettingsWindow();
    const AccessibleId bar = IdOf(AccessibleRole::ScrollBar, "");
    auto value = [&] {
        AccessibleInfo info{};
        EXPECT_TRUE(fViews.Describe(bar, &info));
        EXPECT_TRUE(info.hasValue);
        return info;
    };
    const AccessibleInfo top = value();
    EXPECT_EQ(top.value, 0);
    EXPECT_EQ(top.minimumValue, 0);
    EXPECT_GT(top.maximumValue, 0) << "the list has more rows than it shows";
    EXPECT_GT(top.valueStep, 0);

    // The last row selected and shown: the list is scrolled to its end.
    ASSERT_TRUE(RunOn(fWindow, [this] {
        fList->Select(fList->CountItems() - 1);
        fList->ScrollToSelection();
    }));
    const AccessibleInfo end = value();
    EXPECT_EQ(end.value, top.maximumValue);

    AccessibleInfo list{};
    ASSERT_TRUE(fViews.Describe(IdOf(AccessibleRole::List, "Modes List"), &list));
    EXPECT_FALSE(list.hasValue);
}
