// What the layer tells the bridge as it happens: the focus moving, windows
// activated, and a window that quits taking every node of it along.
#include "AccessibleViewsTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using kit::AccessibleId;
using kit::AccessibleInfo;
using kit::AccessibleRole;
using kit::kApplicationAccessible;
using kit::kNoAccessible;
using kit::test::ActivatedEntry;
using kit::test::FocusedEntry;
using kit::test::GoneEntry;
using kit::test::RunOn;
using kit::test::WalkedNode;

// The tests clear the event log once their windows are set up, cause one change, wait for its
// entries and then compare the whole list of a kind. Waiting alone would not notice an extra or
// repeated entry.
class AccessibleEventsTest : public kit::test::AccessibleViewsTest {
protected:
    // The entries that start with `kind`, in order.
    std::vector<std::string> EntriesOf(const std::string& kind) {
        // Works on what has been logged so far and does not wait, so callers first wait for the
        // last entry they expect.
        std::vector<std::string> entries;
        for (const std::string& entry : fEvents.log.Entries()) {
            if (entry.rfind(kind, 0) == 0)
                entries.push_back(entry);
        }
        return entries;
    }
};

TEST_F(AccessibleEventsTest, TheFocusIsHeardOnTheFocusedViewsNodeWhereverItMoves) {
    ShowSettingsWindow();
    const AccessibleId save = IdOf(AccessibleRole::PushButton, "Save");
    const AccessibleId reboot = IdOf(AccessibleRole::PushButton, "Save & Reboot");
    const AccessibleId list = IdOf(AccessibleRole::List, "Modes List");
    // Drops what opening the window logged, so that the comparison at the end sees the three moves
    // alone.
    fEvents.log.Clear();

    ASSERT_TRUE(RunOn(fWindow, [this] { fSave->MakeFocus(); }));
    EXPECT_TRUE(fEvents.log.WaitFor(FocusedEntry(save)));
    // Moves on from Save by the keyboard, where the other two moves are made by calls to
    // MakeFocus.
    ASSERT_TRUE(fDriver->Tab());
    EXPECT_TRUE(fEvents.log.WaitFor(FocusedEntry(reboot)));
    ASSERT_TRUE(RunOn(fWindow, [this] { fList->MakeFocus(); }));
    EXPECT_TRUE(fEvents.log.WaitFor(FocusedEntry(list)));
    // The waits show that each entry came; this shows that they came in order, once each, with no
    // other focus entry between them.
    EXPECT_EQ(
        EntriesOf("focused "),
        (std::vector<std::string>{FocusedEntry(save), FocusedEntry(reboot), FocusedEntry(list)}));
}

TEST_F(AccessibleEventsTest, ActivationIsHeardForBothWindowsAndBringsBackTheFocus) {
    ShowSettingsWindow();
    // The list keeps the focus inside its window while the other one is active. Coming back must
    // report it again, although the focus view of the window has not changed.
    ASSERT_TRUE(RunOn(fWindow, [this] { fList->MakeFocus(); }));
    const AccessibleId window = IdOf(AccessibleRole::Frame, "Title");
    const AccessibleId list = IdOf(AccessibleRole::List, "Modes List");
    fEvents.log.Clear();

    ShowOtherWindow("Other");
    const AccessibleId other = IdOf(AccessibleRole::Frame, "Other");
    EXPECT_TRUE(fEvents.log.WaitFor(kit::test::kWindowsChangedEntry));
    EXPECT_TRUE(fEvents.log.WaitFor(ActivatedEntry(window, false)));
    EXPECT_TRUE(fEvents.log.WaitFor(ActivatedEntry(other, true)));
    EXPECT_EQ(EntriesOf("focused "), std::vector<std::string>{}) << "the other has no focus";

    ASSERT_TRUE(fDriver->Sync());
    fEvents.log.Clear();
    Display().ActivateWindow(fDriver->Id());
    ASSERT_TRUE(fDriver->Sync());
    EXPECT_TRUE(fEvents.log.WaitFor(ActivatedEntry(other, false)));
    EXPECT_TRUE(fEvents.log.WaitFor(ActivatedEntry(window, true)));
    EXPECT_TRUE(fEvents.log.WaitFor(FocusedEntry(list)));
    // Since the log was cleared the first window must have one entry only, its activation.
    EXPECT_EQ(EntriesOf("activated " + std::to_string(window)),
              std::vector<std::string>{ActivatedEntry(window, true)});
}

// A key as an X keyboard reports it.
kit::InputEvent KeyPress(bool down, const std::string& bytes, uint32 symbol, uint32 code) {
    kit::InputEvent event;
    event.type = down ? kit::InputEvent::Type::KeyDown : kit::InputEvent::Type::KeyUp;
    event.bytes = bytes;
    event.keySymbol = symbol;
    event.keyCode = code;
    event.keyState = 0x10;  // Num Lock
    event.keyTime = 4242;
    return event;
}

// With a key listener (a screen reader), every key reaches it before the
// window, as the keyboard gave it, those without bytes too; what it takes
// never reaches the window. Without one, keys are not offered.
TEST_F(AccessibleEventsTest, KeysReachAListenerFirstAndWhatItTakesStaysThere) {
    // X key symbols. The keypad's Up has its own symbol but is sent below with the byte of an
    // ordinary up arrow, so the listener can single it out by symbol alone.
    const uint32 kDown = 0xff54, kKeypadUp = 0xff97, kInsert = 0xff63, kLetterA = 0x61;
    ShowSettingsWindow();
    ASSERT_TRUE(RunOn(fWindow, [this] {
        fList->MakeFocus();
        fList->Select(0);
    }));
    // Gives -2 when the window could not be read, to tell that from -1, which means that no row is
    // selected.
    auto selection = [this] {
        return kit::test::Read<int32>(fWindow, [this] { return fList->CurrentSelection(0); })
            .value_or(-2);
    };
    const std::string down(1, B_DOWN_ARROW), up(1, B_UP_ARROW);

    ASSERT_TRUE(fDriver->Inject(KeyPress(true, down, kDown, 116)));
    EXPECT_EQ(selection(), 1);
    EXPECT_TRUE(fEvents.Keys().empty()) << "offered with nobody listening";

    // Set before keys are wanted, so that the first key offered already meets this choice.
    fEvents.takes = [&](const kit::AccessibleKey& key) { return key.symbol == kKeypadUp; };
    fEvents.wantsKeys = true;
    // The four keys all go down first and then all come up, which makes eight events: 0 to 3 are
    // presses, 4 to 7 releases of the same keys in the same order.
    for (bool pressed : {true, false}) {
        ASSERT_TRUE(fDriver->Inject(KeyPress(pressed, down, kDown, 116)));
        ASSERT_TRUE(fDriver->Inject(KeyPress(pressed, up, kKeypadUp, 80)));
        ASSERT_TRUE(fDriver->Inject(KeyPress(pressed, "", kInsert, 118)));
        ASSERT_TRUE(fDriver->Inject(KeyPress(pressed, "a", kLetterA, 38)));
    }
    // Selection was 1 and Down makes it 2. Had the keypad's Up reached the list as well, it would
    // be back at 1.
    EXPECT_EQ(selection(), 2) << "Down moves once more; the keypad's Up was the listener's";

    const std::vector<kit::AccessibleKey> keys = fEvents.Keys();
    ASSERT_EQ(keys.size(), 8u);
    // The arrows carry a byte in the event, yet the listener gets empty text for them; only the
    // letter has text.
    const struct {
        uint32 symbol;
        uint32 code;
        const char* text;
    } expected[] = {{kDown, 116, ""}, {kKeypadUp, 80, ""}, {kInsert, 118, ""}, {kLetterA, 38, "a"}};
    for (size_t i = 0; i < keys.size(); i++) {
        SCOPED_TRACE(i);
        // With i = 6, for example, this expects a release, and 6 % 4 = 2 picks Insert.
        EXPECT_EQ(keys[i].pressed, i < 4);
        EXPECT_EQ(keys[i].symbol, expected[i % 4].symbol);
        EXPECT_EQ(keys[i].code, expected[i % 4].code);
        EXPECT_STREQ(keys[i].text, expected[i % 4].text);
        // State and time are the values KeyPress put in, which must arrive unchanged.
        EXPECT_EQ(keys[i].state, 0x10u);
        EXPECT_EQ(keys[i].time, 4242u);
    }
}

TEST_F(AccessibleEventsTest, AWindowThatQuitsIsGoneWithEveryNodeOfItAndLeavesTheOthers) {
    ShowSettingsWindow();
    ShowOtherWindow("Other");
    // Children of the application stand in the order the windows were opened. The ids are
    // collected now because a closed window can no longer be walked.
    const AccessibleId window = fViews.ChildAt(kApplicationAccessible, 0);
    const AccessibleId other = fViews.ChildAt(kApplicationAccessible, 1);
    // Every node of both handed out: the window, its main view, the scroll
    // view, the list, its bar, four buttons and the rows.
    const std::vector<WalkedNode> nodes = kit::test::Walk(fViews, window);
    const std::vector<WalkedNode> otherNodes = kit::test::Walk(fViews, other);
    ASSERT_EQ(nodes.size(), 9 + kModes.size());
    ASSERT_EQ(otherNodes.size(), 1u);
    fEvents.log.Clear();

    const kit::display_window_id shown = fDriver->Id();
    ASSERT_EQ(fWindow->PostMessage(B_QUIT_REQUESTED), B_OK);
    // A BWindow deletes itself when it quits, in its own thread, so the pointer must not be used
    // from here on.
    fWindow = nullptr;
    ASSERT_TRUE(Display().WaitUntilGone(shown, kit::test::kWait));
    ASSERT_TRUE(fEvents.log.WaitFor(kit::test::kWindowsChangedEntry));
    std::vector<std::string> gone;
    for (const WalkedNode& node : nodes)
        gone.push_back(GoneEntry(node.id));
    std::vector<std::string> heard = EntriesOf("gone ");
    // The order in which the nodes go is left open, so both lists are sorted. Comparing them still
    // finds a node that is missing, reported twice, or belonging to the other window.
    std::sort(gone.begin(), gone.end());
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, gone);
    // The application's children changed once they were all gone.
    EXPECT_EQ(fEvents.log.Entries().back(), kit::test::kWindowsChangedEntry);

    // Old ids may still be held by a client, so each request on one must be refused with false,
    // zero or no node, and must not reach a deleted view.
    for (const WalkedNode& node : nodes) {
        SCOPED_TRACE(node.name);
        AccessibleInfo info;
        char name[8] = "?";
        int32_t rows[2];
        EXPECT_FALSE(fViews.Describe(node.id, &info));
        EXPECT_EQ(fViews.Name(node.id, name, sizeof name), 0u);
        EXPECT_EQ(fViews.ChildAt(node.id, 0), kNoAccessible);
        EXPECT_FALSE(fViews.DoAction(node.id, 0));
        EXPECT_FALSE(fViews.GrabFocus(node.id));
        EXPECT_FALSE(fViews.SetChildSelected(node.id, 0, true));
        EXPECT_FALSE(fViews.ClearSelection(node.id));
        EXPECT_EQ(fViews.SelectedChildren(node.id, rows, 2), 0);
    }

    AccessibleInfo application;
    ASSERT_TRUE(fViews.Describe(kApplicationAccessible, &application));
    EXPECT_EQ(application.childCount, 1);
    // The other window moves up from index 1 to 0 but keeps its id and name.
    EXPECT_EQ(fViews.ChildAt(kApplicationAccessible, 0), other);
    AccessibleInfo info;
    ASSERT_TRUE(fViews.Describe(other, &info));
    EXPECT_EQ(info.indexInParent, 0);
    EXPECT_EQ(kit::test::NameOf(fViews, other), "Other");
}

}  // namespace
