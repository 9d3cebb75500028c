// The scroll view: its frame around the target, the fancy border and the
// focus shown on it, clipping, and scrolling the list by the bar's arrows,
// track and thumb and by the wheel, with a thumb that shows the visible share.
#include "ListViewFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using kit::test::IsDark;
using kit::test::kRowCount;
using kit::test::kRowLabels;
using kit::test::kWhite;
using ScrollViewInWindowTest = kit::test::ListInWindowTest;

// ---------------------------------------------------------------------------
// Geometry.

struct FrameCase {
    const char* name;
    border_style border;
    bool horizontal;
    bool vertical;
    BRect frame;  // for a target at (0, 0, 110, 80)
    BRect target;
    BRect verticalBar;  // invalid: none
    BRect horizontalBar;
};

class ScrollViewFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(ScrollViewFrameTest, WrapsTheTargetInItsBorderAndBars) {
    const FrameCase& c = GetParam();
    BView* target = new BView(BRect(0, 0, 110, 80), "target", B_FOLLOW_NONE, B_WILL_DRAW);
    BScrollView scroll("scroll", target, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, c.horizontal, c.vertical,
                       c.border);
    EXPECT_EQ(scroll.Frame(), c.frame);
    EXPECT_EQ(scroll.Target(), target);
    EXPECT_EQ(target->Parent(), &scroll);
    EXPECT_EQ(target->Frame(), c.target);
    EXPECT_EQ(scroll.Border(), c.border);
    for (orientation direction : {B_VERTICAL, B_HORIZONTAL}) {
        BScrollBar* bar = scroll.ScrollBar(direction);
        BRect expected = direction == B_VERTICAL ? c.verticalBar : c.horizontalBar;
        SCOPED_TRACE(direction == B_VERTICAL ? "vertical" : "horizontal");
        ASSERT_EQ(bar != nullptr, expected.IsValid());
        // The target's bar is the scroll view's.
        EXPECT_EQ(target->ScrollBar(direction), bar);
        if (bar == nullptr)
            continue;
        EXPECT_EQ(bar->Frame(), expected);
        EXPECT_EQ(bar->Parent(), &scroll);
        EXPECT_EQ(bar->Target(), target);
        EXPECT_EQ(bar->Orientation(), direction);
    }
}

const FrameCase kFrameCases[] = {
    // The list's: a vertical bar 14 wide beside the target, over the
    // border's inner line.
    {"FancyVertical", B_FANCY_BORDER, false, true, BRect(-2, -2, 126, 82), BRect(2, 2, 112, 82),
     BRect(113, 1, 127, 83), BRect()},
    {"PlainVertical", B_PLAIN_BORDER, false, true, BRect(-1, -1, 125, 81), BRect(1, 1, 111, 81),
     BRect(112, 0, 126, 82), BRect()},
    {"NoBorderVertical", B_NO_BORDER, false, true, BRect(0, 0, 124, 80), BRect(0, 0, 110, 80),
     BRect(111, 0, 125, 80), BRect()},
    {"FancyOnly", B_FANCY_BORDER, false, false, BRect(-2, -2, 112, 82), BRect(2, 2, 112, 82),
     BRect(), BRect()},
    {"FancyBoth", B_FANCY_BORDER, true, true, BRect(-2, -2, 126, 96), BRect(2, 2, 112, 82),
     BRect(113, 1, 127, 82), BRect(1, 83, 112, 97)},
};

INSTANTIATE_TEST_SUITE_P(Frames, ScrollViewFrameTest, ::testing::ValuesIn(kFrameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The border and clipping.

int Lightness(rgb_color color) {
    return color.red + color.green + color.blue;
}

class ScrollViewLookTest : public ScrollViewInWindowTest {
protected:
    // The pixels in a ring one pixel outside the scroll view show the main
    // view's white.
    void ExpectNothingDrawnAround() {
        BRect frame = ScrollViewInWindow();
        for (float x = frame.left - 1; x <= frame.right + 1; x++) {
            EXPECT_EQ(Pixel(x, frame.top - 1), kWhite) << x;
            EXPECT_EQ(Pixel(x, frame.bottom + 1), kWhite) << x;
        }
        for (float y = frame.top; y <= frame.bottom; y++) {
            EXPECT_EQ(Pixel(frame.left - 1, y), kWhite) << y;
            EXPECT_EQ(Pixel(frame.right + 1, y), kWhite) << y;
        }
    }
};

TEST_F(ScrollViewLookTest, TheFancyBorderIsBevelledAroundTheList) {
    BRect frame = ScrollViewInWindow();
    ASSERT_EQ(frame, BRect(10, 10, 138, 94));
    EXPECT_EQ(ListInWindow(), BRect(12, 12, 122, 92));
    float x = Center(ListInWindow()).x;
    float y = Center(frame).y;
    rgb_color outerTop = Pixel(x, frame.top), innerTop = Pixel(x, frame.top + 1);
    rgb_color outerLeft = Pixel(frame.left, y), innerLeft = Pixel(frame.left + 1, y);
    rgb_color outerBottom = Pixel(x, frame.bottom), innerBottom = Pixel(x, frame.bottom - 1);
    rgb_color outerRight = Pixel(frame.right, y);
    EXPECT_EQ(outerTop, outerLeft);
    EXPECT_EQ(innerTop, innerLeft);
    // Dark above and to the left, light below and to the right; the inner
    // line darker than the outer one.
    EXPECT_LT(Lightness(outerTop), Lightness(outerBottom));
    EXPECT_LT(Lightness(outerLeft), Lightness(outerRight));
    EXPECT_LT(Lightness(innerTop), Lightness(innerBottom));
    EXPECT_LT(Lightness(innerTop), Lightness(outerTop));
    EXPECT_NE(innerTop, kWhite);
}

TEST_F(ScrollViewLookTest, NothingIsDrawnOutsideTheScrollViewScrolledOrNot) {
    ExpectNothingDrawnAround();
    // Scrolled to the end, with the last row selected: the rows above the
    // list's frame stay clipped.
    OnWindow([this] { fList->MakeFocus(true); });
    ASSERT_TRUE(fDriver->Key(std::string(1, B_END)));
    ASSERT_EQ(ListTop(), MaxTop());
    ExpectNothingDrawnAround();
    ASSERT_TRUE(fDriver->Wheel(Center(ListInWindow()), -1));
    ASSERT_GT(ListTop(), 0);
    ASSERT_LT(ListTop(), MaxTop());
    ExpectNothingDrawnAround();
}

TEST_F(ScrollViewLookTest, TheBorderShowsTheListsFocus) {
    const rgb_color focus = ui_color(B_KEYBOARD_NAVIGATION_COLOR);
    BRect frame = ScrollViewInWindow();
    BPoint innerLeft(frame.left + 1, Center(frame).y);
    BPoint innerBottom(Center(ListInWindow()).x, frame.bottom - 1);
    EXPECT_NE(Pixel(innerLeft.x, innerLeft.y), focus);

    ASSERT_TRUE(fDriver->Click(Center(RowInWindow(0))));
    EXPECT_TRUE(OnWindow<bool>([this] { return fScroll->IsBorderHighlighted(); }));
    EXPECT_EQ(Pixel(innerLeft.x, innerLeft.y), focus);
    EXPECT_EQ(Pixel(innerBottom.x, innerBottom.y), focus);
    // The border shows it: the list draws no mark of its own.
    BRect list = ListInWindow();
    EXPECT_NE(Pixel(list.left, list.bottom), focus);

    ASSERT_TRUE(fDriver->Tab());
    ASSERT_EQ(OnWindow<BView*>([this] { return fWindow->CurrentFocus(); }), fOther);
    EXPECT_FALSE(OnWindow<bool>([this] { return fScroll->IsBorderHighlighted(); }));
    EXPECT_NE(Pixel(innerLeft.x, innerLeft.y), focus);
    EXPECT_NE(Pixel(innerBottom.x, innerBottom.y), focus);
}

// ---------------------------------------------------------------------------
// Scrolling.

enum class Way { Arrow, Track, Drag, Wheel, WheelOverBar };

struct ScrollCase {
    const char* name;
    Way way;
};

class ScrollWaysTest : public ScrollViewInWindowTest,
                       public ::testing::WithParamInterface<ScrollCase> {
protected:
    // One step down (or up) the chosen way. The bar's arrows are square, at
    // its ends inside its edge line, each with a line between it and the
    // track.
    bool Step(Way way, bool down) {
        BRect bar = BarInWindow();
        float x = Center(bar).x;
        float arrow = bar.Width() - 1;
        float firstTrack = bar.top + arrow + 2;
        float lastTrack = bar.bottom - arrow - 2;
        switch (way) {
            case Way::Arrow:
                return fDriver->Click(
                    BPoint(x, down ? bar.bottom - arrow / 2 : bar.top + arrow / 2));
            case Way::Track:
                // The end of the track: the thumb covers it only once it has
                // gone all the way.
                return fDriver->Click(BPoint(x, down ? lastTrack : firstTrack));
            case Way::Drag: {
                // The thumb lies at the end it was scrolled to; it is at
                // least a few pixels long.
                BPoint grip(x, down ? firstTrack + 4 : lastTrack - 4);
                BPoint beyond(x, down ? bar.bottom + 40 : bar.top - 40);
                return fDriver->MouseDown(grip) &&
                       fDriver->MouseMove(BPoint(x, (grip.y + beyond.y) / 2),
                                          B_PRIMARY_MOUSE_BUTTON) &&
                       fDriver->MouseMove(beyond, B_PRIMARY_MOUSE_BUTTON) &&
                       fDriver->MouseUp(beyond);
            }
            case Way::Wheel:
                return fDriver->Wheel(Center(ListInWindow()), down ? 1 : -1);
            case Way::WheelOverBar:
                return fDriver->Wheel(Center(bar), down ? 1 : -1);
        }
        return false;
    }

    // How far the first step down goes.
    float FirstStep(Way way) {
        switch (way) {
            case Way::Arrow:
                return RowHeight();
            case Way::Track:
                return ListInWindow().Height() + 1;
            case Way::Drag:
                return MaxTop();
            case Way::Wheel:
            case Way::WheelOverBar:
                return 3 * RowHeight();
        }
        return 0;
    }
};

TEST_P(ScrollWaysTest, ScrollsDownUntilTheLastRowShowsAndBackUp) {
    const Way way = GetParam().way;
    const float max = MaxTop();
    ASSERT_GT(max, 0);
    ASSERT_TRUE(Step(way, true));
    EXPECT_EQ(ListTop(), std::min(FirstStep(way), max));
    for (int i = 0; i < 40 && ListTop() < max; i++)
        ASSERT_TRUE(Step(way, true));
    ASSERT_EQ(ListTop(), max);
    EXPECT_EQ(BarValue(), max);
    // The last row sits at the bottom of the list's frame, drawn.
    EXPECT_EQ(RowInWindow(kRowCount - 1).bottom, ListInWindow().bottom);
    EXPECT_TRUE(IsDark(DarkestInRow(kRowCount - 1)));

    for (int i = 0; i < 40 && ListTop() > 0; i++)
        ASSERT_TRUE(Step(way, false));
    EXPECT_EQ(ListTop(), 0);
    EXPECT_EQ(BarValue(), 0);
    EXPECT_TRUE(IsDark(DarkestInRow(0)));
    // Scrolling selects nothing.
    EXPECT_LT(Selection(), 0);
}

const ScrollCase kScrollCases[] = {
    {"Arrows", Way::Arrow},
    {"Track", Way::Track},
    {"ThumbDrag", Way::Drag},
    {"WheelOverTheList", Way::Wheel},
    {"WheelOverTheBar", Way::WheelOverBar},
};

INSTANTIATE_TEST_SUITE_P(Ways, ScrollWaysTest, ::testing::ValuesIn(kScrollCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollViewInWindowTest, TheThumbShowsTheVisibleShare) {
    // Lists of as many rows as given, in a scroll view beside the first.
    for (int32 rows : {12, 8, 4}) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        BListView* list = nullptr;
        BScrollView* scroll = nullptr;
        OnWindow([&] {
            list = new BListView(BRect(0, 0, 110, 80), "share");
            for (int32 i = 0; i < rows; i++)
                list->AddItem(new BStringItem(kRowLabels[i]));
            scroll = new BScrollView("share scroll", list, B_FOLLOW_NONE, 0, false, true);
            scroll->MoveTo(160, 10);
            fMain->AddChild(scroll);
        });
        ASSERT_TRUE(fDriver->Sync());
        BScrollBar* barView = scroll->ScrollBar(B_VERTICAL);
        BRect bar = InWindow(barView, OnWindow<BRect>([&] { return barView->Bounds(); }));
        float arrow = bar.Width() - 1;
        float firstTrack = bar.top + arrow + 2;
        float lastTrack = bar.bottom - arrow - 2;
        float x = bar.left + 2;
        // Scrolled to the top, the thumb starts the track and the track's
        // own colour shows at its end.
        rgb_color track = Pixel(x, lastTrack);
        float thumb = 0;
        while (firstTrack + thumb <= lastTrack && Pixel(x, firstTrack + thumb) != track)
            thumb++;

        float visible = ListInWindow().Height() + 1;
        float data = rows * RowHeight();
        if (data > visible) {
            float share = visible / data;
            EXPECT_NEAR(thumb, (lastTrack - firstTrack + 1) * share, 1);
        } else {
            // All rows show: no thumb, and the arrows do nothing.
            EXPECT_EQ(thumb, 0);
            ASSERT_TRUE(fDriver->Click(BPoint(Center(bar).x, bar.bottom - arrow / 2)));
            EXPECT_EQ(OnWindow<float>([&] { return list->Bounds().top; }), 0);
        }
        OnWindow([&] {
            scroll->RemoveSelf();
            delete scroll;
        });
    }
}

}  // namespace
