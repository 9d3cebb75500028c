// Painting: the platform's inclusive pixel rules, view colours, clipping to
// frames, scrolling, repainting on Invalidate(), text, and drawing outside
// Draw().
#include "CanvasTest.h"
#include "LooperCall.h"
#include "TestView.h"
#include "WindowDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using kit::test::TestView;
using kit::test::WindowDriver;

// Each test puts a TestView in a window through Show(), lets its draw callback or its view colours
// paint, and reads the result back through a WindowDriver. Picture() turns the pixels into rows of
// characters, so the expected output can be written as a small drawing. Changes to the live view
// tree mostly run on the window's thread through RunOn(), and Sync() comes before the pixels are
// read, so that a pending repaint is not missed. The window and view, fWindow and fView, come from
// the CanvasTest fixture and are shared by the test body and its lambdas.
const rgb_color kWhite = {255, 255, 255, 255};
const rgb_color kBlack = {0, 0, 0, 255};
const rgb_color kRed = {255, 0, 0, 255};
const rgb_color kBlue = {0, 0, 255, 255};

class DrawingTest : public kit::test::CanvasTest {
protected:
    // A null `draw` is allowed: the view then shows only its view colour and whatever children the
    // test adds later.
    WindowDriver Show(int width, int height, std::function<void(TestView*, BRect)> draw) {
        return ShowCanvas("drawing", width, height, std::move(draw));
    }

    // The window's pixels as rows of characters: '#' black, '.' white, 'r'
    // red, 'b' blue, '?' anything else.
    static std::vector<std::string> Picture(const WindowDriver& driver, int width, int height) {
        std::vector<std::string> rows;
        for (int y = 0; y < height; y++) {
            std::string row;
            for (int x = 0; x < width; x++) {
                // A pixel the driver cannot return becomes '!', so it never passes for a colour.
                // Colours must match exactly: a blended edge pixel shows as '?', and so a picture
                // of '#' and '.' also demands hard edges.
                std::optional<rgb_color> pixel = driver.Pixel(x, y);
                row += !pixel             ? '!'
                       : *pixel == kBlack ? '#'
                       : *pixel == kWhite ? '.'
                       : *pixel == kRed   ? 'r'
                       : *pixel == kBlue  ? 'b'
                                          : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(DrawingTest, FillRectFillsExactlyTheInclusiveRectangle) {
    // Both corners belong to the rectangle: columns 2 to 4 and rows 1 to 3 are filled, 3 by 3
    // pixels, although right minus left is only 2.
    WindowDriver driver =
        Show(8, 6, [](TestView* view, BRect) { view->FillRect(BRect(2, 1, 4, 3)); });
    EXPECT_EQ(Picture(driver, 8, 6), (std::vector<std::string>{
                                         "........",
                                         "..###...",
                                         "..###...",
                                         "..###...",
                                         "........",
                                         "........",
                                     }));
}

TEST_F(DrawingTest, OnePixelStrokesCoverExactlyTheirPixels) {
    WindowDriver driver = Show(9, 8, [](TestView* view, BRect) {
        view->StrokeLine(BPoint(0, 0), BPoint(0, 7));
        view->StrokeLine(BPoint(2, 7), BPoint(8, 7));
        // The outline runs through the edge pixels themselves: columns 3 to 7 and rows 1 to 4,
        // leaving columns 4 to 6 of rows 2 and 3 empty.
        view->StrokeRect(BRect(3, 1, 7, 4));
        // A line whose ends coincide still covers its one pixel.
        view->StrokeLine(BPoint(2, 0), BPoint(2, 0));
    });
    EXPECT_EQ(Picture(driver, 9, 8), (std::vector<std::string>{
                                         "#.#......",
                                         "#..#####.",
                                         "#..#...#.",
                                         "#..#...#.",
                                         "#..#####.",
                                         "#........",
                                         "#........",
                                         "#.#######",
                                     }));
}

TEST_F(DrawingTest, ShapesStayWithinTheirRectangles) {
    WindowDriver driver = Show(12, 10, [](TestView* view, BRect) {
        // Six pixels a side, so the middle of each side falls between pixels 3 and 4; the checks
        // below take one of the two on each side.
        view->FillEllipse(BRect(1, 1, 6, 6));
        view->FillTriangle(BPoint(8, 1), BPoint(11, 1), BPoint(8, 4));
        view->SetHighColor(kRed);
        view->SetLowColor(kBlue);
        view->FillRect(BRect(1, 8, 3, 9), B_SOLID_LOW);
        // The two colours alternate like a chessboard: the high colour lands where x + y is even,
        // so (6, 8) and (5, 9) are red while (5, 8) and (6, 9) are blue.
        view->FillRect(BRect(5, 8, 6, 9), B_MIXED_COLORS);
    });
    std::vector<std::string> picture = Picture(driver, 12, 10);
    // The ellipse touches the middle of each side of its rectangle, and not
    // its corners or beyond.
    EXPECT_EQ(picture[1][3], '#');
    EXPECT_EQ(picture[6][4], '#');
    EXPECT_EQ(picture[3][1], '#');
    EXPECT_EQ(picture[4][6], '#');
    EXPECT_EQ(picture[1][1], '.');
    EXPECT_EQ(picture[6][6], '.');
    // Rows 0 and 7 are the ones just outside the ellipse's rectangle, which spans rows 1 to 6.
    EXPECT_EQ(picture[0].substr(0, 8), "........");
    EXPECT_EQ(picture[7].substr(0, 8), "........");
    // The triangle owns its edges and corners.
    EXPECT_EQ(picture[1].substr(8, 4), "####");
    // The lowest corner (8, 4) is one single pixel, with paper on both sides of it.
    EXPECT_EQ(picture[4].substr(7, 3), ".#.");
    EXPECT_EQ(picture[0].substr(8, 4), "....");
    // Patterns: the low colour alone, and alternating high and low.
    EXPECT_EQ(picture[8].substr(0, 7), ".bbb.br");
    EXPECT_EQ(picture[9].substr(0, 7), ".bbb.rb");
}

TEST_F(DrawingTest, AlphaCountsOnlyInAlphaMode) {
    WindowDriver driver = Show(4, 2, [](TestView* view, BRect) {
        // The colour is fully transparent. In the default mode its alpha is ignored and columns 0
        // and 1 turn blue; in B_OP_ALPHA it adds nothing and columns 2 and 3 stay white.
        view->SetHighColor(0, 0, 255, 0);
        view->FillRect(BRect(0, 0, 1, 1));
        view->SetDrawingMode(B_OP_ALPHA);
        view->FillRect(BRect(2, 0, 3, 1));
    });
    EXPECT_EQ(Picture(driver, 4, 2), (std::vector<std::string>{"bb..", "bb.."}));
}

TEST_F(DrawingTest, ChildrenPaintOverTheirParentClippedToTheirFrames) {
    WindowDriver driver = Show(8, 6, nullptr);
    ASSERT_TRUE(kit::test::RunOn(fWindow, [this] {
        fView->SetViewColor(kRed);
        auto* child = new TestView(BRect(2, 1, 5, 3), "child");
        child->SetViewColor(kWhite);
        // Fills far past the child's frame on every side; only the 4 by 3 pixels of the frame may
        // turn black.
        child->draw = [](TestView* view, BRect) { view->FillRect(BRect(-50, -50, 50, 50)); };
        // The frame is in the child's coordinates, so it starts at (3, 2) in the window. It
        // reaches beyond the child, and is cut at the child's right edge 5 and bottom edge 3,
        // which leaves 3 by 2 blue pixels.
        auto* grandchild = new TestView(BRect(1, 1, 10, 10), "grandchild");
        grandchild->SetViewColor(kBlue);
        child->AddChild(grandchild);
        fView->AddChild(child);
    }));
    ASSERT_TRUE(driver.Sync());
    EXPECT_EQ(Picture(driver, 8, 6), (std::vector<std::string>{
                                         "rrrrrrrr",
                                         "rr####rr",
                                         "rr#bbbrr",
                                         "rr#bbbrr",
                                         "rrrrrrrr",
                                         "rrrrrrrr",
                                     }));
}

TEST_F(DrawingTest, ScrollingMovesTheDrawingAndTheChildren) {
    WindowDriver driver =
        Show(6, 4, [](TestView* view, BRect) { view->FillRect(BRect(2, 1, 2, 1)); });
    ASSERT_TRUE(kit::test::RunOn(fWindow, [this] {
        fView->AddChild(new TestView(BRect(4, 2, 4, 2), "dot"));
        fView->ChildAt(0)->SetViewColor(kBlue);
        // Scrolling moves the origin of the view's coordinates: the black pixel drawn at (2, 1)
        // appears at (0, 0), and the child at (4, 2) appears at (2, 1). Bounds() moves the other
        // way, from (0, 0, 5, 3) to (2, 1, 7, 4).
        fView->ScrollBy(2, 1);
    }));
    ASSERT_TRUE(driver.Sync());
    EXPECT_EQ(Picture(driver, 6, 4), (std::vector<std::string>{
                                         "#.....",
                                         "..b...",
                                         "......",
                                         "......",
                                     }));
    EXPECT_EQ(kit::test::Read<BRect>(fWindow, [this] { return fView->Bounds(); }),
              BRect(2, 1, 7, 4));
}

TEST_F(DrawingTest, OnlyInvalidatedViewsArePaintedAgain) {
    // Shared by the test and the draw callback, which reads it at each repaint. The test changes
    // it on the window's thread, where it cannot run at the same time as the drawing.
    auto color = std::make_shared<rgb_color>(kBlack);
    WindowDriver driver = Show(3, 1, [color](TestView* view, BRect) {
        view->SetHighColor(*color);
        view->FillRect(view->Bounds());
    });
    ASSERT_EQ(driver.Pixel(1, 0), kBlack);

    ASSERT_TRUE(kit::test::RunOn(fWindow, [color] { *color = kRed; }));
    ASSERT_TRUE(driver.Sync());
    EXPECT_EQ(driver.Pixel(1, 0), kBlack) << "nothing asked for a repaint";

    // From another thread, with the window locked: the window's thread wakes
    // up to paint.
    fWindow->Lock();
    // The callback fills the whole bounds in red, yet only the invalidated pixel may change:
    // painting is clipped to the invalid area, and pixels 0 and 2 keep their old black.
    fView->Invalidate(BRect(1, 0, 1, 0));
    fWindow->Unlock();
    ASSERT_TRUE(driver.Sync());
    EXPECT_EQ(Picture(driver, 3, 1), (std::vector<std::string>{"#r#"}));
}

TEST_F(DrawingTest, AHiddenViewIsNeitherDrawnNorClicked) {
    kit::test::EventLog log;
    WindowDriver driver = Show(4, 4, nullptr);
    TestView* child = nullptr;
    // Adding and hiding happen in one call on the window's thread, so the child is not painted in
    // between.
    ASSERT_TRUE(kit::test::RunOn(fWindow, [&] {
        child = new TestView(BRect(0, 0, 1, 1), "hidden", B_WILL_DRAW, &log);
        child->SetViewColor(kBlue);
        fView->AddChild(child);
        child->Hide();
    }));
    // The point lies inside the child's frame, so an empty log means that the click passed the
    // hidden child by.
    ASSERT_TRUE(driver.Click(BPoint(0, 0)));
    EXPECT_EQ(driver.Pixel(0, 0), kWhite);
    EXPECT_TRUE(log.Entries().empty());

    // The same click after Show() must be logged, which proves that the log was empty because the
    // view was hidden and not because clicks go unrecorded.
    ASSERT_TRUE(kit::test::RunOn(fWindow, [&] { child->Show(); }));
    ASSERT_TRUE(driver.Click(BPoint(0, 0)));
    EXPECT_EQ(driver.Pixel(0, 0), kBlue);
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"hidden: down 0,0", "hidden: up 0,0"}));
}

TEST_F(DrawingTest, TextSitsOnItsBaselineWithinItsMeasuredWidth) {
    struct Metrics {
        float width;
        float doubleWidth;
        float largeWidth;
        font_height height;
    };
    const BPoint baseline(3, 20);
    WindowDriver driver =
        Show(80, 30, [baseline](TestView* view, BRect) { view->DrawString("Hello", baseline); });
    // Fonts are measured on the window's thread, and the results come back by value in one struct.
    std::optional<Metrics> metrics = kit::test::Read<Metrics>(fWindow, [this] {
        Metrics metrics;
        metrics.width = fView->StringWidth("Hello");
        metrics.doubleWidth = fView->StringWidth("HelloHello");
        fView->GetFontHeight(&metrics.height);
        BFont large;
        large.SetSize(24);
        metrics.largeWidth = large.StringWidth("Hello");
        return metrics;
    });
    ASSERT_TRUE(metrics);
    EXPECT_GT(metrics->width, 20);
    EXPECT_LT(metrics->width, 40);
    // One pixel of slack allows for rounding in the measured widths.
    EXPECT_NEAR(metrics->doubleWidth, 2 * metrics->width, 1);
    EXPECT_GT(metrics->largeWidth, 1.7f * metrics->width) << "twice the size, about twice as wide";
    EXPECT_LT(metrics->largeWidth, 2.3f * metrics->width);
    EXPECT_GE(metrics->height.ascent, 9);
    EXPECT_LE(metrics->height.ascent, 14);
    EXPECT_GE(metrics->height.descent, 2);

    // Ink only inside the box from the baseline up by the ascent, right by the
    // width; "Hello" has no descender, and its bottom row is the baseline.
    int inkInside = 0, inkOutside = 0, inkOnBaseline = 0;
    for (int y = 0; y < 30; y++) {
        for (int x = 0; x < 80; x++) {
            std::optional<rgb_color> pixel = driver.Pixel(x, y);
            ASSERT_TRUE(pixel);
            if (*pixel == kWhite)
                continue;
            // The box runs from x = 3 to 3 + width, and upwards from y = 20; with an ascent of 12
            // that would be rows 8 to 20. Anything not pure white counts as ink, faint edge pixels
            // included.
            bool inside = x >= baseline.x && x <= baseline.x + metrics->width &&
                          y >= baseline.y - metrics->height.ascent && y <= baseline.y;
            (inside ? inkInside : inkOutside)++;
            if (y == baseline.y)
                inkOnBaseline++;
        }
    }
    EXPECT_GT(inkInside, 30);
    EXPECT_EQ(inkOutside, 0);
    EXPECT_GT(inkOnBaseline, 0);
}

// Bytes that are not UTF-8 show as replacement characters, measure as they
// do, and neither the rest of the string nor what is drawn after it is lost.
TEST_F(DrawingTest, TextThatIsNotUTF8IsDrawnWholeWithReplacementCharacters) {
    // The bytes ff and fe give one replacement character each, and the cut-off sequence e2 82
    // gives one for both bytes. The literal is split before the B because B is a hexadecimal digit
    // and would otherwise be read as part of the escape.
    const char* const broken =
        "A\xff\xfe"
        "B\xe2\x82 end";
    const char* const replaced =
        "A\xef\xbf\xbd\xef\xbf\xbd"
        "B\xef\xbf\xbd end";
    WindowDriver driver = Show(100, 40, [broken, replaced](TestView* view, BRect) {
        view->DrawString(replaced, BPoint(2, 14));
        view->DrawString(broken, BPoint(2, 34));
        // Drawn last and in another colour, in a corner the text comparison does not look at, so
        // it shows only if drawing went on after the broken string.
        view->SetHighColor(kRed);
        view->FillRect(BRect(96, 36, 99, 39));
    });
    struct Widths {
        float broken, replaced, plainBefore, plainAfter;
    };
    std::optional<Widths> widths = kit::test::Read<Widths>(fWindow, [&] {
        Widths widths;
        // The same plain word is measured before and after the broken string, to catch an error
        // state that outlives the bad measurement.
        widths.plainBefore = fView->StringWidth("Hello");
        widths.broken = fView->StringWidth(broken);
        widths.replaced = fView->StringWidth(replaced);
        widths.plainAfter = fView->StringWidth("Hello");
        return widths;
    });
    ASSERT_TRUE(widths);
    EXPECT_EQ(widths->broken, widths->replaced);
    EXPECT_GT(widths->broken, widths->plainBefore);
    EXPECT_EQ(widths->plainAfter, widths->plainBefore) << "measuring goes on as before";

    // The broken line shows exactly what the replaced one does, 20 rows lower.
    int ink = 0;
    for (int y = 0; y < 20; y++) {
        // Stops short of column 96, where the red square begins; the square shares rows 36 to 39
        // with the lower line and would break the comparison.
        for (int x = 0; x < 95; x++) {
            std::optional<rgb_color> above = driver.Pixel(x, y);
            std::optional<rgb_color> below = driver.Pixel(x, y + 20);
            ASSERT_TRUE(above && below);
            ASSERT_EQ(*above, *below) << "at " << x << "," << y;
            ink += *above != kWhite ? 1 : 0;
        }
    }
    // Two blank lines would also be equal, so enough ink must be there.
    EXPECT_GT(ink, 60);
    EXPECT_EQ(driver.Pixel(98, 38), kRed) << "what is drawn after the text shows";
}

TEST_F(DrawingTest, DrawingOutsideDrawShowsOnceTheMessageIsHandled) {
    WindowDriver driver = Show(4, 2, nullptr);
    ASSERT_TRUE(kit::test::RunOn(fWindow, [this] {
        fView->mouseDown = [](TestView* view, BPoint where) {
            view->SetHighColor(kBlue);
            // A rectangle from a point to itself is one pixel, here the clicked one.
            view->FillRect(BRect(where, where));
        };
    }));
    ASSERT_TRUE(driver.Click(BPoint(2, 1)));
    EXPECT_EQ(Picture(driver, 4, 2), (std::vector<std::string>{"....", "..b."}));

    // It is not part of the view's own drawing: a repaint takes it away.
    ASSERT_TRUE(kit::test::RunOn(fWindow, [this] { fView->Invalidate(); }));
    ASSERT_TRUE(driver.Sync());
    EXPECT_EQ(Picture(driver, 4, 2), (std::vector<std::string>{"....", "...."}));
}

}  // namespace
