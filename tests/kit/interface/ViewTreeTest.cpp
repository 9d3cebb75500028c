// The view tree: attaching on the calling thread, detaching, lookup,
// coordinate conversions and resizing modes.
#include "AppTest.h"
#include "LooperCall.h"
#include "TestView.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

namespace {

using kit::test::EventLog;

// Builds small view trees and checks the hooks they call, the links between views, the coordinates
// they convert and the frames they take when a parent grows. HookView writes its attach and detach
// hooks to a log, and ThreadName() puts the calling thread into the attach entries, so one
// comparison checks both order and thread. The resizing cases need no window at all and run on a
// bare parent view.
std::string ThreadName() {
    std::ostringstream name;
    name << std::this_thread::get_id();
    return name.str();
}

// Logs its attach and detach hooks with the thread they ran on; may add a
// child from AttachedToWindow(), as a view that builds its controls does.
class HookView : public BView {
public:
    HookView(const char* name, EventLog* log, bool addsChild = false)
        : BView(BRect(0, 0, 9, 9), name, B_FOLLOW_NONE, 0), fLog(log), fAddsChild(addsChild) {}

    void AttachedToWindow() override {
        fLog->Add(std::string(Name()) + " attached on " + ThreadName());
        // The child is added while this view's own hook is still running, so it attaches before
        // the children that were there already. It is built without addsChild, which ends the
        // chain after one level.
        if (fAddsChild)
            AddChild(new HookView("built", fLog));
    }
    void AllAttached() override { fLog->Add(std::string(Name()) + " all attached"); }
    void DetachedFromWindow() override { fLog->Add(std::string(Name()) + " detached"); }

private:
    EventLog* fLog;
    bool fAddsChild;
};

class ViewTreeTest : public kit::test::AppTest {};

TEST_F(ViewTreeTest, AddChildAttachesAtOnceOnTheCallingThread) {
    EventLog log;
    auto* window = new BWindow(BRect(0, 0, 99, 99), "tree", B_TITLED_WINDOW, 0);
    auto* parent = new HookView("parent", &log, true);
    parent->AddChild(new HookView("child", &log));
    EXPECT_TRUE(log.Entries().empty()) << "not in a window yet";

    window->AddChild(parent);
    std::string here = ThreadName();
    // "built" attaches completely inside the parent's hook, so both its entries precede those of
    // "child", although "child" was added first. A view's "all attached" follows its whole
    // subtree, which puts the parent's last.
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{
                                 "parent attached on " + here,
                                 "built attached on " + here,
                                 "built all attached",
                                 "child attached on " + here,
                                 "child all attached",
                                 "parent all attached",
                             }));
    EXPECT_EQ(parent->Window(), window);
    EXPECT_EQ(parent->Parent(), nullptr) << "a view added to the window has no parent view";
    EXPECT_EQ(parent->CountChildren(), 2);
    // "child" was added before the window, so "built" comes second, at index 1.
    EXPECT_EQ(window->FindView("built"), parent->ChildAt(1));
    EXPECT_EQ(window->FindView("built")->Parent(), parent);
    EXPECT_EQ(window->FindView("nothing"), nullptr);

    log.Clear();
    // Looked up now, because the window can't find it once the parent is removed.
    BView* child = window->FindView("child");
    EXPECT_TRUE(window->RemoveChild(parent));
    // Detaching goes from the parent down in child order, so here "child" comes before "built".
    EXPECT_EQ(log.Entries(),
              (std::vector<std::string>{"parent detached", "child detached", "built detached"}));
    EXPECT_EQ(parent->Window(), nullptr);
    EXPECT_EQ(child->Window(), nullptr);
    EXPECT_EQ(child->Parent(), parent) << "the subtree stays whole";
    EXPECT_EQ(window->CountChildren(), 0);
    // A removed view belongs to the caller again, and deleting it deletes its children too.
    delete parent;
    window->Quit();
}

TEST_F(ViewTreeTest, ConversionsFollowFramesAndScrolling) {
    auto* window = new BWindow(BRect(100, 50, 399, 249), "tree", B_TITLED_WINDOW, 0);
    auto* outer = new BView(BRect(10, 20, 109, 119), "outer", B_FOLLOW_NONE, 0);
    auto* inner = new BView(BRect(5, 5, 24, 24), "inner", B_FOLLOW_NONE, 0);
    outer->AddChild(inner);
    window->AddChild(outer);
    outer->ScrollTo(3, 4);

    // Scrolling shifts the bounds by (3, 4) and keeps the size: 0 to 99 becomes 3 to 102 across
    // and 4 to 103 down.
    EXPECT_EQ(outer->Bounds(), BRect(3, 4, 102, 103));
    EXPECT_EQ(outer->Frame(), BRect(10, 20, 109, 119)) << "scrolling moves no frame";
    EXPECT_EQ(inner->ConvertToParent(BPoint(0, 0)), BPoint(5, 5));
    // The bounds' origin is taken off and the frame's added: 3 - 3 + 10 = 10 and 4 - 4 + 20 = 20.
    EXPECT_EQ(outer->ConvertToParent(BPoint(3, 4)), BPoint(10, 20));
    EXPECT_EQ(outer->ConvertFromParent(BPoint(10, 20)), BPoint(3, 4));
    // inner (0, 0) -> outer (5, 5) -> window (12, 21) -> screen (112, 71).
    EXPECT_EQ(inner->ConvertToScreen(BPoint(0, 0)), BPoint(112, 71));
    EXPECT_EQ(inner->ConvertFromScreen(BPoint(112, 71)), BPoint(0, 0));
    EXPECT_EQ(inner->ConvertToScreen(BRect(0, 0, 1, 1)), BRect(112, 71, 113, 72));
    // This is the left top corner of inner in the window, so one pixel to its left only outer is
    // hit. (0, 0) lies outside both.
    EXPECT_EQ(window->FindView(BPoint(12, 21)), inner);
    EXPECT_EQ(window->FindView(BPoint(11, 21)), outer);
    EXPECT_EQ(window->FindView(BPoint(0, 0)), nullptr);
    window->Quit();
}

struct ResizeCase {
    const char* name;
    uint32 mode;
    BRect frame;  // after the parent grows by 20 x 10
};

// TestWithParam brings its own testing::Test base, so a fixture that already has one takes
// WithParamInterface instead.
class ResizingModeTest : public kit::test::AppTest,
                         public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(ResizingModeTest, AChildFollowsItsParentsEdges) {
    BView parent(BRect(0, 0, 99, 99), "parent", B_FOLLOW_NONE, 0);
    // On the heap, unlike the parent, because the parent's destructor deletes its children.
    auto* child = new BView(BRect(10, 10, 29, 29), "child", GetParam().mode, 0);
    parent.AddChild(child);
    parent.ResizeBy(20, 10);
    EXPECT_EQ(child->Frame(), GetParam().frame);
}

// The child starts at (10, 10, 29, 29). An edge that follows the right or bottom moves by the full
// 20 or 10, one that follows the left or top stays. Following both sides stretches the child, so
// its right edge goes from 29 to 49; centering moves it by half the growth, 10 and 5.
INSTANTIATE_TEST_SUITE_P(
    Modes, ResizingModeTest,
    ::testing::Values(
        ResizeCase{"None", B_FOLLOW_NONE, BRect(10, 10, 29, 29)},
        ResizeCase{"LeftTop", B_FOLLOW_LEFT | B_FOLLOW_TOP, BRect(10, 10, 29, 29)},
        ResizeCase{"AllSides", B_FOLLOW_ALL_SIDES, BRect(10, 10, 49, 39)},
        ResizeCase{"RightBottom", B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, BRect(30, 20, 49, 39)},
        ResizeCase{"LeftRightTop", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, BRect(10, 10, 49, 29)},
        ResizeCase{"Centered", B_FOLLOW_H_CENTER | B_FOLLOW_V_CENTER, BRect(20, 15, 39, 34)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
