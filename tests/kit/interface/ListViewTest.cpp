// The list view: the selection by mouse and keyboard, keeping the selected
// row in view, the look of the rows, repainting only what changed, the rows'
// geometry and the items' ownership.
#include "ListViewFixture.h"

#include <Font.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using kit::test::kRowCount;
using kit::test::kRowLabels;
using kit::test::ListInWindowTest;

// ---------------------------------------------------------------------------
// In the window.

TEST_F(ListInWindowTest, StartsWithNothingSelectedAndDarkTextOnWhite) {
    EXPECT_LT(Selection(), 0);
    EXPECT_EQ(OnWindow<BView*>([this] { return fWindow->CurrentFocus(); }), nullptr);
    BRect list = ListInWindow();
    // Rows that are not wholly inside the list are skipped: their frames reach past its visible
    // part, so pixels read there would belong to something else in the window.
    for (int32 i = 0; i < kRowCount; i++) {
        BRect row = RowInWindow(i);
        if (!list.Contains(row))
            continue;
        SCOPED_TRACE(kRowLabels[i]);
        EXPECT_EQ(RowBackground(i), kit::test::kWhite);
        EXPECT_TRUE(kit::test::IsDark(DarkestInRow(i)));
    }
}

TEST_F(ListInWindowTest, AClickSelectsTheRowUnderItHighlightsItAndTakesTheFocus) {
    // Each click moves the highlight; the row left behind turns white again.
    // The fifth row is index 4.
    const int32 clicks[] = {4, 0, 2, 4};
    // No row has been left behind before the first click, so the check for a white row starts with
    // the second one.
    int32 previous = -1;
    for (int32 row : clicks) {
        SCOPED_TRACE("row " + std::to_string(row));
        ASSERT_TRUE(fDriver->Click(Center(RowInWindow(row))));
        EXPECT_EQ(Selection(), row);
        // The text is turned into a std::string on the window's thread and compared by content,
        // which ties the selected index to the right item and not just to a number.
        EXPECT_EQ(
            OnWindow<std::string>([this] {
                return static_cast<BStringItem*>(fList->ItemAt(fList->CurrentSelection(0)))->Text();
            }),
            kRowLabels[row]);
        EXPECT_TRUE(OnWindow<bool>([this, row] { return fList->IsItemSelected(row); }));
        EXPECT_EQ(OnWindow<BView*>([this] { return fWindow->CurrentFocus(); }), fList);
        EXPECT_EQ(RowBackground(row), Highlight());
        EXPECT_TRUE(kit::test::IsDark(DarkestInRow(row)));
        if (previous >= 0 && previous != row) {
            EXPECT_EQ(RowBackground(previous), kit::test::kWhite);
        }
        previous = row;
    }
}

// One key press: the state before it and the row that must be selected after it. The expected row
// is either a plain index or a number of pages, told apart by kPage.
struct KeyCase {
    const char* name;
    int32 start;  // selected before the key; -1 for none
    bool scrolledToBottom;
    char key;
    int32 expected;  // kPage: rows per page from the start
};

// Far above the last index, 11, so the two meanings of `expected` cannot collide: kPage + 1 means
// one page down from the start, -kPage - 1 one page up.
constexpr int32 kPage = 1000;

class ListKeysTest : public ListInWindowTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ListKeysTest, MovesTheSelectionAndKeepsItInView) {
    const KeyCase& c = GetParam();
    // The scroll position is set after the selection, so that each case begins where it says even
    // if selecting a row moves the list. A start of -1 selects nothing.
    OnWindow([this, &c] {
        if (c.start >= 0)
            fList->Select(c.start);
        // 1e6 is far below the twelfth row; the list is expected to stop at its own end.
        fList->ScrollTo(0, c.scrolledToBottom ? 1e6 : 0);
        fList->MakeFocus(true);
    });
    float rowHeight = RowHeight();
    // Height() is bottom minus top, one less than the number of pixel rows, hence the + 1. Only
    // whole rows count: a list 81 pixels high with rows of 16 gives floor(81 / 16) = 5.
    int32 page = (int32)std::floor((ListInWindow().Height() + 1) / rowHeight);
    int32 expected = c.expected;
    // With a page of 5 rows, one page down from nothing is -1 + 1 * 5 = row 4, and one page up
    // from 11 is 11 - 5 = row 6. The clamp keeps the result between 0 and 11, as the list must.
    if (expected >= kPage)
        expected = std::clamp(std::max(c.start, (int32)-1) + (expected - kPage) * page, (int32)0,
                              kRowCount - 1);
    else if (expected <= -kPage)
        expected = std::clamp(c.start + (expected + kPage) * page, (int32)0, kRowCount - 1);

    ASSERT_TRUE(fDriver->Key(std::string(1, c.key)));
    // Fatal on a mismatch, since the checks below look at the expected row and would only repeat
    // the failure.
    ASSERT_EQ(Selection(), expected);
    // The selected row lies inside the list's frame, is drawn there, and the
    // bar shows where the list is.
    BRect row = RowInWindow(expected);
    EXPECT_TRUE(ListInWindow().Contains(row));
    EXPECT_EQ(RowBackground(expected), Highlight());
    // The bar counts in the list's own coordinates, so its value equals the top of the list's
    // bounds and needs no conversion.
    EXPECT_EQ(BarValue(), ListTop());
}

// The scroll flag decides whether the selected row starts in view: "UpToARowScrolledAway" selects
// 11 with the list at its top, so row 10 has to be brought in. The page cases near an end give
// plain indices, because 10 plus any page of at least one row clamps to 11, and 1 less such a page
// to 0.
const KeyCase kKeyCases[] = {
    {"DownFromNothing", -1, false, B_DOWN_ARROW, 0},
    {"Down", 0, false, B_DOWN_ARROW, 1},
    {"DownOutOfView", 4, false, B_DOWN_ARROW, 5},
    {"DownAtTheEnd", 11, true, B_DOWN_ARROW, 11},
    {"UpFromNothing", -1, false, B_UP_ARROW, 0},
    {"Up", 5, false, B_UP_ARROW, 4},
    {"UpOutOfView", 3, true, B_UP_ARROW, 2},
    {"UpAtTheTop", 0, false, B_UP_ARROW, 0},
    {"UpToARowScrolledAway", 11, false, B_UP_ARROW, 10},
    {"Home", 7, true, B_HOME, 0},
    {"End", 2, false, B_END, 11},
    {"EndFromNothing", -1, false, B_END, 11},
    {"PageDownFromNothing", -1, false, B_PAGE_DOWN, kPage + 1},
    {"PageDown", 0, false, B_PAGE_DOWN, kPage + 1},
    {"PageDownNearTheEnd", 10, false, B_PAGE_DOWN, 11},
    {"PageUp", 11, true, B_PAGE_UP, -kPage - 1},
    {"PageUpNearTheTop", 1, true, B_PAGE_UP, 0},
};

// The case's name becomes part of the test's name, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Keys, ListKeysTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListInWindowTest, KeysNeedTheFocusAndTabGivesIt) {
    // The other view has the focus, so the arrow key goes there and the list still has no
    // selection.
    OnWindow([this] { fOther->MakeFocus(true); });
    ASSERT_TRUE(fDriver->Key(std::string(1, B_DOWN_ARROW)));
    EXPECT_LT(Selection(), 0);

    // The list is navigable: Tab from the other view wraps round to it.
    ASSERT_TRUE(fDriver->Tab());
    ASSERT_EQ(OnWindow<BView*>([this] { return fWindow->CurrentFocus(); }), fList);
    ASSERT_TRUE(fDriver->Key(std::string(1, B_DOWN_ARROW)));
    EXPECT_EQ(Selection(), 0);
}

TEST_F(ListInWindowTest, ASelectionChangeRepaintsOnlyTheRowsConcerned) {
    OnWindow([this] {
        fList->Select(1);
        fList->MakeFocus(true);
    });
    // The highlight and focus from the setup are painted before recording starts; otherwise those
    // rows could turn up in the first result.
    ASSERT_TRUE(fDriver->Sync());
    // Empties the record, presses the key and returns a copy of what was drawn. Both accesses run
    // on the window's thread, because the rows append to fDrawn there.
    auto drawnAfter = [this](char key) {
        OnWindow([this] { fDrawn.clear(); });
        EXPECT_TRUE(fDriver->Key(std::string(1, key)));
        return OnWindow<std::vector<int32>>([this] { return fDrawn; });
    };
    // Rows are drawn from the top down, not old before new: moving 1 to 2 and then 2 back to 1
    // both give {1, 2}. A row too many, or one drawn twice, fails the comparison.
    EXPECT_EQ(drawnAfter(B_DOWN_ARROW), (std::vector<int32>{1, 2}));
    EXPECT_EQ(drawnAfter(B_UP_ARROW), (std::vector<int32>{1, 2}));
    EXPECT_EQ(drawnAfter(B_HOME), (std::vector<int32>{0, 1}));
    // Nothing changes: nothing is drawn.
    EXPECT_EQ(drawnAfter(B_HOME), (std::vector<int32>{}));
}

TEST_F(ListInWindowTest, LabelsAreDrawnWithTheirExactSpacing) {
    // Beside the list, a list of labels and the same labels with single
    // spaces: the text of each pair ends apart by the width of the spaces
    // taken out.
    const char* const labels[][2] = {
        {"one   two  three", "one two three"},
        {"four x  five", "four x five"},
    };
    // Filled in on the window's thread and read through the captured reference later. Once added
    // to the main view, the list belongs to the view tree and is not deleted here.
    BListView* pairs = nullptr;
    OnWindow([&] {
        pairs = new BListView(BRect(130, 10, 300, 90), "pairs");
        for (const auto& pair : labels) {
            pairs->AddItem(new BStringItem(pair[0]));
            pairs->AddItem(new BStringItem(pair[1]));
        }
        fMain->AddChild(pairs);
    });
    ASSERT_TRUE(fDriver->Sync());
    // The rightmost column with a dark pixel in the row.
    auto textEnd = [&](int32 index) {
        // The row's frame is turned into window coordinates, because Pixel() reads the window's
        // image.
        BRect row = InWindow(pairs, OnWindow<BRect>([&] { return pairs->ItemFrame(index); }));
        // Goes from the right edge leftwards, so the first dark pixel met is where the text ends.
        for (float x = row.right; x >= row.left; x--) {
            for (float y = row.top; y <= row.bottom; y++) {
                if (kit::test::IsDark(Pixel(x, y)))
                    return x;
            }
        }
        // No text was found. Two blank rows would give a difference of 0, which fails below for
        // any spaces wider than the tolerance of one pixel.
        return -1.0f;
    };
    for (int32 i = 0; i < 2; i++) {
        SCOPED_TRACE(labels[i][0]);
        // Measured with the list's own font. The first pair differs by three spaces (3 + 2 against
        // 1 + 1), the second by one.
        float spaces = OnWindow<float>(
            [&] { return pairs->StringWidth(labels[i][0]) - pairs->StringWidth(labels[i][1]); });
        ASSERT_GT(spaces, 0);
        // Pair i sits in rows 2 * i and 2 * i + 1. One pixel of tolerance covers the rounding of
        // fractional text widths to whole columns.
        EXPECT_NEAR(textEnd(2 * i) - textEnd(2 * i + 1), spaces, 1);
    }
}

// ---------------------------------------------------------------------------
// The list alone.

// A row that counts the rows alive.
class CountedItem : public BStringItem {
public:
    // The counter belongs to the test and must outlive the item, since the destructor writes to
    // it.
    explicit CountedItem(const char* text, int* alive) : BStringItem(text), fAlive(alive) {
        ++*fAlive;
    }
    ~CountedItem() override { --*fAlive; }

private:
    int* fAlive;
};

TEST(ListViewTest, KeepsTheOrderGivenAndInsertsAtAnIndex) {
    BListView list(BRect(0, 0, 99, 99), "list");
    BStringItem* b = new BStringItem("b");
    BStringItem* d = new BStringItem("d");
    BStringItem* a = new BStringItem("a");
    BStringItem* c = new BStringItem("c");
    ASSERT_TRUE(list.AddItem(b));
    ASSERT_TRUE(list.AddItem(d));
    // Selects "d" while the list is b, d. Putting "a" at 0 moves it to 2, and "c" at 2 moves it to
    // 3, so the selection has to follow the item, not the number.
    list.Select(1);
    ASSERT_TRUE(list.AddItem(a, 0));
    ASSERT_TRUE(list.AddItem(c, 2));
    std::string order;
    for (int32 i = 0; i < list.CountItems(); i++)
        order += static_cast<BStringItem*>(list.ItemAt(i))->Text();
    EXPECT_EQ(order, "abcd");
    // The selected row stays selected as rows go in above it.
    EXPECT_EQ(list.CurrentSelection(0), 3);
    EXPECT_EQ(list.ItemAt(3), d);
    EXPECT_EQ(list.IndexOf(c), 2);
    EXPECT_EQ(list.ItemAt(4), nullptr);
    EXPECT_EQ(list.ItemAt(-1), nullptr);
}

TEST(ListViewTest, RefusesWhatItCannotTakeAndLeavesItToTheCaller) {
    BListView list(BRect(0, 0, 99, 99), "list");
    BStringItem* held = new BStringItem("held");
    ASSERT_TRUE(list.AddItem(held));
    // On the stack on purpose: a list that kept it in spite of returning false would later delete
    // an object that never came from new.
    BStringItem stray("stray");
    EXPECT_FALSE(list.AddItem(nullptr));
    // With one row held, index 2 would leave a gap. The repeated `held` further down must be
    // refused too, as the list deletes its items and would delete that one twice.
    EXPECT_FALSE(list.AddItem(&stray, 2));
    EXPECT_FALSE(list.AddItem(&stray, -1));
    EXPECT_FALSE(list.AddItem(held));
    EXPECT_EQ(list.CountItems(), 1);
}

TEST(ListViewTest, SelectsOneRowAtMostAndIgnoresIndicesOutOfRange) {
    BListView list(BRect(0, 0, 99, 99), "list");
    for (const char* text : {"a", "b", "c"})
        list.AddItem(new BStringItem(text));
    EXPECT_LT(list.CurrentSelection(0), 0);
    list.Select(2);
    list.Select(0);
    EXPECT_EQ(list.CurrentSelection(0), 0);
    // The argument counts through the selected rows, so 1 asks for a second one, and -1 is the
    // answer when there is none.
    EXPECT_EQ(list.CurrentSelection(1), -1);
    EXPECT_FALSE(list.IsItemSelected(2));
    EXPECT_FALSE(list.ItemAt(2)->IsSelected());
    EXPECT_TRUE(list.ItemAt(0)->IsSelected());
    // 3 is the first index past the end. A bad index leaves the old selection in place instead of
    // clearing it.
    for (int32 index : {-1, 3, 100}) {
        list.Select(index);
        EXPECT_EQ(list.CurrentSelection(0), 0) << index;
    }
    // Deselect() reports whether it changed anything: row 1 was not selected, row 0 was.
    EXPECT_FALSE(list.Deselect(1));
    EXPECT_TRUE(list.Deselect(0));
    EXPECT_LT(list.CurrentSelection(0), 0);
    list.Select(1);
    list.DeselectAll();
    EXPECT_LT(list.CurrentSelection(0), 0);
    EXPECT_FALSE(list.ItemAt(1)->IsSelected());
}

TEST(ListViewTest, RowsTileDownwardsAndIndexOfFindsThem) {
    BListView list(BRect(0, 0, 110, 80), "list");
    for (int32 i = 0; i < kRowCount; i++)
        list.AddItem(new BStringItem(kRowLabels[i]));
    for (int32 i = 0; i < kRowCount; i++) {
        BRect frame = list.ItemFrame(i);
        SCOPED_TRACE(i);
        // Frames include their bottom edge, so the next row starts one further down, without gap
        // or overlap. Both edge lines must therefore find the same row again.
        EXPECT_EQ(frame.top, i == 0 ? 0 : list.ItemFrame(i - 1).bottom + 1);
        EXPECT_EQ(frame.left, 0);
        EXPECT_EQ(frame.right, 110);
        EXPECT_EQ(list.IndexOf(BPoint(5, frame.top)), i);
        EXPECT_EQ(list.IndexOf(BPoint(5, frame.bottom)), i);
    }
    // One pixel above the first row and one below the last belong to no row.
    EXPECT_EQ(list.IndexOf(BPoint(5, -1)), -1);
    EXPECT_EQ(list.IndexOf(BPoint(5, list.ItemFrame(kRowCount - 1).bottom + 1)), -1);
    EXPECT_FALSE(list.ItemFrame(kRowCount).IsValid());
    EXPECT_FALSE(list.ItemFrame(-1).IsValid());
}

TEST(ListViewTest, RowHeightFollowsTheFont) {
    // Each row holds the font's whole height with a little room.
    for (float size : {9.0f, 12.0f, 24.0f}) {
        SCOPED_TRACE(size);
        BListView list(BRect(0, 0, 110, 80), "list");
        // Set before the row goes in, so that its height is measured with this size.
        list.SetFontSize(size);
        list.AddItem(new BStringItem("1280 x 1024 x 16"));
        font_height height;
        list.GetFontHeight(&height);
        float text = std::ceil(height.ascent + height.descent + height.leading);
        float row = list.ItemFrame(0).Height() + 1;
        // For a text height of 15 the row may be 16 to 19 pixels high: at least one to spare, at
        // most four.
        EXPECT_GE(row, text + 1);
        EXPECT_LE(row, text + 4);
    }
}

TEST(ListViewTest, DeletesTheItemsItHolds) {
    int alive = 0;
    {
        // The inner block ends the list's life before the count is checked again.
        BListView list(BRect(0, 0, 99, 99), "list");
        for (const char* text : {"a", "b", "c"})
            list.AddItem(new CountedItem(text, &alive));
        EXPECT_EQ(alive, 3);
    }
    EXPECT_EQ(alive, 0);
    // In a scroll view, with the scroll view.
    BListView* list = new BListView(BRect(0, 0, 99, 99), "list");
    // The count is back at 0, so the same counter serves again. The scroll view takes the list as
    // its child; deleting it deletes the list, which deletes the item.
    list->AddItem(new CountedItem("a", &alive));
    delete new BScrollView("scroll", list, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true);
    EXPECT_EQ(alive, 0);
}

}  // namespace
