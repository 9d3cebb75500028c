// The scroll bar's value: whole, within the range, reported when it changes,
// and kept in step with its target's scroll position both ways; the link
// between bar and target when either goes.
#include <ScrollBar.h>
#include <View.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class LoggingBar : public BScrollBar {
public:
    LoggingBar(BView* target, float min, float max)
        : BScrollBar(BRect(0, 0, 14, 99), "bar", target, min, max, B_VERTICAL) {}

    void ValueChanged(float newValue) override {
        changes.push_back(newValue);
        BScrollBar::ValueChanged(newValue);
    }

    std::vector<float> changes;
};

TEST(ScrollBarTest, KeepsTheValueWholeAndInRangeAndReportsOnlyChanges) {
    struct Case {
        float set;
        float expected;
        bool reported;
    };
    const Case cases[] = {
        {30, 30, true}, {30, 30, false},  {30.4f, 30, false}, {30.6f, 31, true},
        {-5, 0, true},  {250, 100, true}, {1e9f, 100, false},
    };
    LoggingBar bar(nullptr, 0, 100);
    EXPECT_EQ(bar.Value(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        size_t before = bar.changes.size();
        bar.SetValue(c.set);
        EXPECT_EQ(bar.Value(), c.expected);
        ASSERT_EQ(bar.changes.size() - before, c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(bar.changes.back(), c.expected);
        }
    }
    // A narrower range pulls the value in, and says so.
    bar.SetRange(0, 40);
    EXPECT_EQ(bar.Value(), 40);
    EXPECT_EQ(bar.changes.back(), 40);
    float min = -1, max = -1;
    bar.GetRange(&min, &max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 40);
    // A range turned round holds one value.
    bar.SetRange(10, 5);
    bar.GetRange(&min, &max);
    EXPECT_EQ(min, 10);
    EXPECT_EQ(max, 10);
    EXPECT_EQ(bar.Value(), 10);
}

class ScrollBarTargetTest : public ::testing::TestWithParam<orientation> {
protected:
    // The target's position along the bar, and across it.
    float Along(const BView& view) {
        return GetParam() == B_VERTICAL ? view.Bounds().top : view.Bounds().left;
    }
    float Across(const BView& view) {
        return GetParam() == B_VERTICAL ? view.Bounds().left : view.Bounds().top;
    }
    BPoint At(float along, float across) {
        return GetParam() == B_VERTICAL ? BPoint(across, along) : BPoint(along, across);
    }
};

TEST_P(ScrollBarTargetTest, TheBarScrollsItsTargetAndFollowsIt) {
    const orientation direction = GetParam();
    BView target(BRect(0, 0, 49, 49), "target", B_FOLLOW_NONE, B_WILL_DRAW);
    BScrollBar bar(BRect(0, 0, 14, 99), "bar", &target, 0, 100, direction);
    EXPECT_EQ(target.ScrollBar(direction), &bar);
    EXPECT_EQ(target.ScrollBar(direction == B_VERTICAL ? B_HORIZONTAL : B_VERTICAL), nullptr);

    bar.SetValue(30);
    EXPECT_EQ(Along(target), 30);
    EXPECT_EQ(Across(target), 0);

    target.ScrollTo(At(60, 7));
    EXPECT_EQ(bar.Value(), 60);
    EXPECT_EQ(Across(target), 7);

    // The view cannot scroll beyond what the bar allows.
    target.ScrollTo(At(1000, 7));
    EXPECT_EQ(Along(target), 100);
    EXPECT_EQ(bar.Value(), 100);
    target.ScrollTo(At(-5, 7));
    EXPECT_EQ(Along(target), 0);
    EXPECT_EQ(Across(target), 7);

    bar.SetValue(80);
    bar.SetRange(0, 20);
    EXPECT_EQ(Along(target), 20);
    EXPECT_EQ(Across(target), 7);
}

INSTANTIATE_TEST_SUITE_P(Orientations, ScrollBarTargetTest,
                         ::testing::Values(B_VERTICAL, B_HORIZONTAL), [](const auto& info) {
                             return std::string(info.param == B_VERTICAL ? "Vertical"
                                                                         : "Horizontal");
                         });

TEST(ScrollBarTest, BarAndTargetLetGoOfEachOther) {
    // The target goes first: the bar no longer scrolls it.
    auto target = std::make_unique<BView>(BRect(0, 0, 49, 49), "target", B_FOLLOW_NONE, 0);
    LoggingBar bar(target.get(), 0, 100);
    target.reset();
    EXPECT_EQ(bar.Target(), nullptr);
    bar.SetValue(50);
    EXPECT_EQ(bar.Value(), 50);

    // The bar goes first: the view scrolls freely.
    BView view(BRect(0, 0, 49, 49), "view", B_FOLLOW_NONE, 0);
    {
        LoggingBar gone(&view, 0, 10);
        EXPECT_EQ(view.ScrollBar(B_VERTICAL), &gone);
    }
    EXPECT_EQ(view.ScrollBar(B_VERTICAL), nullptr);
    view.ScrollTo(0, 30);
    EXPECT_EQ(view.Bounds().top, 30);

    // A second bar takes the view over from the first.
    LoggingBar first(&view, 0, 100);
    LoggingBar second(&view, 0, 100);
    EXPECT_EQ(view.ScrollBar(B_VERTICAL), &second);
    EXPECT_EQ(first.Target(), nullptr);
    second.SetTarget(nullptr);
    EXPECT_EQ(view.ScrollBar(B_VERTICAL), nullptr);
}

}  // namespace
