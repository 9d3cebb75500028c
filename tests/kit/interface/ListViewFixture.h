// A window with a list as a small settings window has one: a white main view
// holding twelve rows in a list, wrapped in a scroll view with a vertical bar and a fancy
// border at (10, 10), and a second navigable view that can take the focus.
// Rows log when they are drawn. Helpers read the list's state on the window's
// thread and find rows and bar parts in window coordinates.
#ifndef KIT_TEST_LIST_VIEW_FIXTURE_H
#define KIT_TEST_LIST_VIEW_FIXTURE_H

#include "AppTest.h"
#include "LooperCall.h"
#include "WindowDriver.h"

#include <ListView.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <StringItem.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit::test {

// The rows: more than the list shows at once, so that it scrolls.
inline constexpr int32 kRowCount = 12;
inline const char* const kRowLabels[kRowCount] = {
    "Alder",  "Birch", "Cedar",    "Dogwood", "Elm",   "Fir",
    "Ginkgo", "Hazel", "Ironwood", "Juniper", "Larch", "Maple",
};

inline const rgb_color kWhite = {255, 255, 255, 255};

inline bool IsDark(rgb_color color) {
    return color.red < 100 && color.green < 100 && color.blue < 100;
}

// A string row that notes its index in `drawn` each time it is drawn.
class LoggingItem : public BStringItem {
public:
    LoggingItem(const char* text, int32 index, std::vector<int32>* drawn)
        : BStringItem(text), fIndex(index), fDrawn(drawn) {}

    void DrawItem(BView* owner, BRect frame, bool complete) override {
        fDrawn->push_back(fIndex);
        BStringItem::DrawItem(owner, frame, complete);
    }

private:
    int32 fIndex;
    std::vector<int32>* fDrawn;
};

class ListInWindowTest : public AppTest {
protected:
    static constexpr float kScrollLeft = 10;
    static constexpr float kScrollTop = 10;

    void SetUp() override {
        AppTest::SetUp();
        fWindow = new BWindow(BRect(0, 0, 315, 160), "lists", B_TITLED_WINDOW, B_NOT_RESIZABLE);
        fMain = new BView(fWindow->Bounds(), "main", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
        fMain->SetViewColor(kWhite);
        fWindow->AddChild(fMain);
        // Rows first, then the scroll view, as a program builds it.
        fList = new BListView(BRect(0, 0, 110, 80), "rows");
        for (int32 i = 0; i < kRowCount; i++)
            fList->AddItem(new LoggingItem(kRowLabels[i], i, &fDrawn));
        fScroll = new BScrollView("bsv", fList, B_FOLLOW_TOP, 0, false, true, B_FANCY_BORDER);
        fMain->AddChild(fScroll);
        fScroll->MoveTo(kScrollLeft, kScrollTop);
        fOther =
            new BView(BRect(200, 100, 250, 140), "other", B_FOLLOW_NONE, B_WILL_DRAW | B_NAVIGABLE);
        fMain->AddChild(fOther);
        fWindow->Show();
        fDriver = std::make_unique<WindowDriver>(fWindow);
        ASSERT_TRUE(fDriver->Sync());
    }

    template <typename T>
    T OnWindow(const std::function<T()>& function) {
        std::optional<T> result = Read<T>(fWindow, function);
        EXPECT_TRUE(result.has_value());
        return result.value_or(T());
    }
    void OnWindow(const std::function<void()>& function) { EXPECT_TRUE(RunOn(fWindow, function)); }

    int32 Selection() {
        return OnWindow<int32>([this] { return fList->CurrentSelection(0); });
    }
    // The top of the list's bounds: how far it is scrolled.
    float ListTop() {
        return OnWindow<float>([this] { return fList->Bounds().top; });
    }
    float BarValue() {
        return OnWindow<float>([this] { return fList->ScrollBar(B_VERTICAL)->Value(); });
    }
    float RowHeight() {
        return OnWindow<float>([this] { return fList->ItemFrame(0).Height() + 1; });
    }
    // How far the list can scroll: all rows' height less the visible part.
    float MaxTop() {
        return OnWindow<float>(
            [this] { return fList->ItemFrame(kRowCount - 1).bottom - fList->Bounds().Height(); });
    }
    BRect InWindow(BView* view, BRect rect) {
        return OnWindow<BRect>(
            [this, view, rect] { return fWindow->ConvertFromScreen(view->ConvertToScreen(rect)); });
    }
    BRect RowInWindow(int32 index) {
        return InWindow(fList, OnWindow<BRect>([this, index] { return fList->ItemFrame(index); }));
    }
    BRect ListInWindow() {
        return InWindow(fList, OnWindow<BRect>([this] { return fList->Bounds(); }));
    }
    BRect BarInWindow() {
        BScrollBar* bar = fScroll->ScrollBar(B_VERTICAL);
        return InWindow(bar, OnWindow<BRect>([bar] { return bar->Bounds(); }));
    }
    BRect ScrollViewInWindow() {
        return InWindow(fScroll, OnWindow<BRect>([this] { return fScroll->Bounds(); }));
    }
    static BPoint Center(BRect rect) {
        return BPoint(std::floor((rect.left + rect.right) / 2),
                      std::floor((rect.top + rect.bottom) / 2));
    }

    rgb_color Pixel(float x, float y) {
        std::optional<rgb_color> pixel = fDriver->Pixel((int32)x, (int32)y);
        EXPECT_TRUE(pixel.has_value()) << x << ", " << y;
        return pixel.value_or(rgb_color{1, 2, 3, 4});
    }
    // The row's background, left of its text.
    rgb_color RowBackground(int32 index) {
        BRect row = RowInWindow(index);
        return Pixel(row.left + 1, Center(row).y);
    }
    // The darkest pixel of the row's text area, by its lightest channel.
    rgb_color DarkestInRow(int32 index) {
        BRect row = RowInWindow(index) & ListInWindow();
        rgb_color darkest = kWhite;
        for (float y = row.top; y <= row.bottom; y++) {
            for (float x = row.left; x <= row.right; x++) {
                rgb_color pixel = Pixel(x, y);
                if (std::max({pixel.red, pixel.green, pixel.blue}) <
                    std::max({darkest.red, darkest.green, darkest.blue}))
                    darkest = pixel;
            }
        }
        return darkest;
    }
    static rgb_color Highlight() { return tint_color(kWhite, B_HIGHLIGHT_BACKGROUND_TINT); }

    std::vector<int32> fDrawn;  // touched on the window's thread only
    BWindow* fWindow = nullptr;
    BView* fMain = nullptr;
    BListView* fList = nullptr;
    BScrollView* fScroll = nullptr;
    BView* fOther = nullptr;
    std::unique_ptr<WindowDriver> fDriver;
};

}  // namespace kit::test

#endif
