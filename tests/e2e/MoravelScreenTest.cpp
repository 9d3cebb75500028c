// A screenshot of the real program's window: the list, the buttons and the
// logo where they belong. The screenshot is kept in the build folder as
// moravel-window.png for a developer to look at.
#include "MoravelSessionTest.h"

#include "Surface.h"

#include <vector>

namespace e2e {
namespace {

class MoravelScreenTest : public MoravelSessionTest {};

// The outline of a rectangle, left and top sides first.
struct Edge {
    const char* name;
    int x0, y0, x1, y1;
};

TEST_F(MoravelScreenTest, ShowsTheListTheButtonsAndTheLogoInPlace) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    Surface screen = fSession->Client().Capture(fWindow);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(SavePng(screen.get(), std::string(E2E_OUTPUT_DIR) + "/moravel-window.png"));
    cairo_surface_t* s = screen.get();

    // The scroll view's bevel, from (10, 10) to (138, 94): grey lines
    // within its outer edges, whose bottom and right are white, and white all
    // around it.
    for (const Edge& edge : std::vector<Edge>{{"top", 10, 10, 138, 10},
                                              {"left", 10, 10, 10, 94},
                                              {"bottom", 11, 93, 137, 93},
                                              {"right", 137, 11, 137, 93}}) {
        for (int y = edge.y0; y <= edge.y1; y++) {
            for (int x = edge.x0; x <= edge.x1; x++)
                ASSERT_TRUE(IsGrey(PixelAt(s, x, y), 0x40, 0xe0))
                    << edge.name << " bevel at " << x << "," << y << ": " << std::hex
                    << PixelAt(s, x, y);
        }
    }
    for (int x = 9; x <= 139; x++) {
        EXPECT_EQ(PixelAt(s, x, 9), 0xffffffu) << "above the list at x " << x;
        EXPECT_EQ(PixelAt(s, x, 95), 0xffffffu) << "below the list at x " << x;
    }
    for (int y = 9; y <= 95; y++) {
        EXPECT_EQ(PixelAt(s, 9, y), 0xffffffu) << "left of the list at y " << y;
        EXPECT_EQ(PixelAt(s, 139, y), 0xffffffu) << "right of the list at y " << y;
    }
    // Nothing is selected: five rows of dark text on white.
    int text = 0;
    for (int y = kListTop; y <= kListBottom; y++) {
        EXPECT_FALSE(RowHighlighted(s, y)) << "a row is selected at y " << y;
        int dark = 0;
        for (int x = kListLeft; x <= kListRight; x++)
            dark += IsDark(PixelAt(s, x, y));
        text += dark > 0;
    }
    EXPECT_GE(text, 5 * 7) << "rows of text in the list";

    // Three buttons of 101 x 41 with light grey faces, dark borders and
    // dark labels, on white.
    for (int left : kButtonLefts) {
        const int right = left + kButtonWidth - 1;
        const int bottom = kButtonTop + kButtonHeight - 1;
        SCOPED_TRACE("button at x " + std::to_string(left));
        EXPECT_TRUE(IsGrey(PixelAt(s, left + 8, kButtonTop + 8), 0xd0, 0xf4));
        EXPECT_TRUE(IsGrey(PixelAt(s, right - 8, bottom - 8), 0xd0, 0xf4));
        EXPECT_TRUE(IsGrey(PixelAt(s, left, kButtonTop + 20), 0x20, 0x80));
        EXPECT_TRUE(IsGrey(PixelAt(s, right, kButtonTop + 20), 0x20, 0x80));
        EXPECT_TRUE(IsGrey(PixelAt(s, left + 50, kButtonTop), 0x20, 0x80));
        EXPECT_TRUE(IsGrey(PixelAt(s, left + 50, bottom), 0x20, 0x80));
        EXPECT_EQ(PixelAt(s, left + 50, kButtonTop - 1), 0xffffffu);
        EXPECT_EQ(PixelAt(s, left + 50, bottom + 1), 0xffffffu);
        int label = 0;
        for (int y = kButtonTop + 10; y <= bottom - 10; y++) {
            for (int x = left + 10; x <= right - 10; x++)
                label += IsDark(PixelAt(s, x, y));
        }
        EXPECT_GE(label, 20) << "dark label pixels";
    }
    EXPECT_EQ(PixelAt(s, 4, kButtonTop + 20), 0xffffffu);
    EXPECT_EQ(PixelAt(s, 306, kButtonTop + 20), 0xffffffu);

    // The logo, 166 x 61 at (145, 10), mostly not white, with white around.
    EXPECT_GT(LogoCoverage(s), 0.5);
    int outside = 0;
    for (int x = kLogoLeft - 1; x <= kLogoLeft + kLogoWidth; x++)
        outside += (PixelAt(s, x, kLogoTop - 1) != 0xffffff) +
                   (PixelAt(s, x, kLogoTop + kLogoHeight) != 0xffffff);
    for (int y = kLogoTop; y < kLogoTop + kLogoHeight; y++)
        outside += (PixelAt(s, kLogoLeft - 1, y) != 0xffffff) +
                   (PixelAt(s, kLogoLeft + kLogoWidth, y) != 0xffffff);
    EXPECT_EQ(outside, 0) << "pixels painted around the logo";
    // Its picture starts right at its top-left corner.
    int top = 0;
    int left = 0;
    for (int x = kLogoLeft; x < kLogoLeft + kLogoWidth; x++)
        top += PixelAt(s, x, kLogoTop) != 0xffffff;
    for (int y = kLogoTop; y < kLogoTop + kLogoHeight; y++)
        left += PixelAt(s, kLogoLeft, y) != 0xffffff;
    EXPECT_GE(top, 20);
    EXPECT_GE(left, 20);

    Click(kCancelButton);
    ExpectExitsWithZero();
}

// Another client makes the fixed window larger: the interface shows once, with
// the view's white around it, and where a copy of Cancel would be a click
// does nothing.
TEST_F(MoravelScreenTest, AWindowMadeLargerShowsTheInterfaceOnceOnItsViewColour) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_TRUE(
        Xdotool(fSession->DisplayName(), {"windowsize", std::to_string(fWindow), "640", "400"}));
    EXPECT_TRUE(fSession->Client().WaitForContent(
        fWindow,
        [](cairo_surface_t* screen) {
            if (cairo_image_surface_get_width(screen) != 640 ||
                cairo_image_surface_get_height(screen) != 400 || !ShowsAllControls(screen))
                return false;
            for (int y = 0; y < 400; y++) {
                for (int x = y < 161 ? 316 : 0; x < 640; x++) {
                    if (PixelAt(screen, x, y) != 0xffffff)
                        return false;
                }
            }
            return true;
        },
        kWait))
        << "the area beyond 316 x 161 is not all white";

    Click({kCancelButton.x + 316, kCancelButton.y});
    Click(kRowFourUnscrolled);
    ASSERT_TRUE(WaitForRowSelected(kRowFourUnscrolled.y));
    // Still there to save: the click beside the interface cancelled nothing.
    Click(kSaveButton);
    ExpectExitsWithZero();
    EXPECT_TRUE(ReadBootFile(kSettingsFile)) << "not saved";
}

}  // namespace
}  // namespace e2e
