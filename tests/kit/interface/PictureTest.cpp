// Pictures and bitmaps: bitmaps scaled into inclusive destinations, drawing
// recorded into a picture and replayed, nothing shown while recording, and
// what a picture keeps.
#include "CanvasTest.h"
#include "ControlTestSupport.h"
#include "LooperCall.h"
#include "PictureBounds.h"
#include "TestView.h"
#include "WindowDriver.h"

#include <Bitmap.h>
#include <Picture.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using kit::test::CountPixels;
using kit::test::PictureBounds;
using kit::test::RunOn;
using kit::test::TestView;
using kit::test::WindowDriver;

// Full-strength, opaque colours that the tests compare exactly. A blended or off-by-one shade
// equals none of them and comes out of Letter() as '?'.
const rgb_color kWhite = {255, 255, 255, 255};
const rgb_color kRed = {255, 0, 0, 255};
const rgb_color kGreen = {0, 255, 0, 255};
const rgb_color kBlue = {0, 0, 255, 255};
const rgb_color kYellow = {255, 255, 0, 255};
const rgb_color kBlack = {0, 0, 0, 255};

// Turns a colour into one character, so that a window can be compared, and printed on failure, as
// rows of text. A colour outside the table gives '?', which no expected row contains, so a stray
// colour fails the comparison.
char Letter(rgb_color color) {
    const std::pair<rgb_color, char> letters[] = {{kWhite, '.'}, {kRed, 'r'},    {kGreen, 'g'},
                                                  {kBlue, 'b'},  {kYellow, 'y'}, {kBlack, '#'}};
    for (const auto& [known, letter] : letters) {
        if (color == known)
            return letter;
    }
    return '?';
}

// A B_RGB32 bitmap from rows of letters (see Letter()).
std::unique_ptr<BBitmap> MakeBitmap(const std::vector<std::string>& rows) {
    // BRect includes its right and bottom edges, hence the size less one: two rows of two letters
    // give BRect(0, 0, 1, 1). The first row sets the width, so there must be at least one
    // non-empty row, and a later row must not be longer.
    auto bitmap = std::make_unique<BBitmap>(
        BRect(0, 0, float(rows[0].size() - 1), float(rows.size() - 1)), B_RGB32);
    for (size_t y = 0; y < rows.size(); y++) {
        // Rows lie BytesPerRow() apart, which may be more than four times the width.
        uint8* row = static_cast<uint8*>(bitmap->Bits()) + y * bitmap->BytesPerRow();
        for (size_t x = 0; x < rows[y].size(); x++) {
            // The letters are found by running Letter() over the known colours. Black is the
            // fallback, so '#' needs no entry in the list below, and an unknown letter also turns
            // black.
            rgb_color color = kBlack;
            for (rgb_color known : {kWhite, kRed, kGreen, kBlue, kYellow}) {
                if (Letter(known) == rows[y][x])
                    color = known;
            }
            // B_RGB32 keeps its bytes in the order blue, green, red, with the fourth byte last.
            const uint8 pixel[4] = {color.blue, color.green, color.red, 255};
            memcpy(row + 4 * x, pixel, 4);
        }
    }
    return bitmap;
}

class PictureTest : public kit::test::CanvasTest {
protected:
    // The callback runs again when a test invalidates the view, so it sees captured variables as
    // they are at that redraw, not as they were when the window opened.
    WindowDriver Show(int width, int height, std::function<void(TestView*, BRect)> draw) {
        return ShowCanvas("pictures", width, height, std::move(draw));
    }

    // Reads the window back as letters, top row first. A pixel that cannot be read becomes a
    // colour outside the table, so it shows as '?' and fails the comparison.
    static std::vector<std::string> Rows(const WindowDriver& driver, int width, int height) {
        std::vector<std::string> rows;
        for (int y = 0; y < height; y++) {
            std::string row;
            for (int x = 0; x < width; x++)
                row += Letter(driver.Pixel(x, y).value_or(rgb_color{1, 2, 3, 4}));
            rows.push_back(row);
        }
        return rows;
    }
};

// One scaling: the source in bitmap pixels, the destination in view coordinates, both inclusive.
// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct ScaleCase {
    const char* name;
    std::vector<std::string> bitmap;
    BRect source;
    BRect destination;
    std::vector<std::string> shown;  // the window, 6 x 5
};

// The bool chooses the path: false draws the bitmap directly, true goes through a picture. Five
// cases therefore make ten tests.
class BitmapScaleTest : public PictureTest,
                        public ::testing::WithParamInterface<std::tuple<ScaleCase, bool>> {};

// Drawn at once, or recorded into a picture (the bitmap painted over and
// deleted right after) and replayed: the same pixels.
TEST_P(BitmapScaleTest, TheSourceIsScaledIntoTheInclusiveDestination) {
    const ScaleCase& c = std::get<0>(GetParam());
    const bool recorded = std::get<1>(GetParam());
    std::unique_ptr<BBitmap> bitmap = MakeBitmap(c.bitmap);
    std::shared_ptr<BPicture> picture;
    if (recorded) {
        picture = std::make_shared<BPicture>();
        // This view is never added to a window; recording has to work without one.
        BView recorder(BRect(0, 0, 9, 9), "recorder", B_FOLLOW_NONE, 0);
        recorder.BeginPicture(picture.get());
        recorder.DrawBitmap(bitmap.get(), c.source, c.destination);
        EXPECT_EQ(recorder.EndPicture(), picture.get());
        // A picture that held only a pointer to the bitmap would now replay zeroed or freed
        // pixels. The expected rows can come out only if the pixels were taken while recording.
        memset(bitmap->Bits(), 0, size_t(bitmap->BitsLength()));
        bitmap.reset();
    }
    // In the recorded variant the bitmap is gone by now, and in the other the picture is null, so
    // the callback must use only the one that exists.
    WindowDriver driver = Show(6, 5, [&](TestView* view, BRect) {
        if (recorded)
            view->DrawPicture(picture.get(), B_ORIGIN);
        else
            view->DrawBitmap(bitmap.get(), c.source, c.destination);
    });
    EXPECT_EQ(Rows(driver, 6, 5), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BitmapScaleTest,
    ::testing::Combine(
        ::testing::Values(ScaleCase{"Quadrants",
                                    {"rg", "by"},
                                    BRect(0, 0, 1, 1),
                                    BRect(1, 1, 4, 4),
                                    {"......", ".rrgg.", ".rrgg.", ".bbyy.", ".bbyy."}},
                          ScaleCase{"OneToOne",
                                    {"rgb"},
                                    BRect(0, 0, 2, 0),
                                    BRect(0, 0, 2, 0),
                                    {"rgb...", "......", "......", "......", "......"}},
                          ScaleCase{"ThreeIntoFour",
                                    {"rgb"},
                                    BRect(0, 0, 2, 0),
                                    BRect(0, 2, 3, 2),
                                    {"......", "......", "rggb..", "......", "......"}},
                          ScaleCase{"PartOfTheSource",
                                    {"rgb", "yyy"},
                                    BRect(1, 0, 2, 0),
                                    BRect(2, 0, 5, 1),
                                    {"..ggbb", "..ggbb", "......", "......", "......"}},
                          ScaleCase{"Shrunk",
                                    {"rrgg", "rrgg", "bbyy", "bbyy"},
                                    BRect(0, 0, 3, 3),
                                    BRect(0, 0, 1, 1),
                                    {"rg....", "by....", "......", "......", "......"}}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "Recorded" : "Drawn");
    });

// The destination ends at 165 and 60, which counted inclusively is one pixel more each way than
// the bitmap has, so the bitmap must be stretched by that pixel to fill it.
TEST_F(PictureTest, TheLogoRecordedIntoItsFrameCovers166By61Pixels) {
    // 165 x 60, red with a blue last column and a green last row.
    std::vector<std::string> rows(60, std::string(164, 'r') + "b");
    // This replaces the blue corner too, so the edge checks below stay away from the corner, at
    // row 30 and column 30.
    rows.back() = std::string(165, 'g');
    std::unique_ptr<BBitmap> logo = MakeBitmap(rows);
    auto picture = std::make_shared<BPicture>();
    BView recorder(BRect(0, 0, 315, 160), "recorder", B_FOLLOW_NONE, 0);
    recorder.BeginPicture(picture.get());
    recorder.DrawBitmap(logo.get(), logo->Bounds(), BRect(0, 0, 165, 60));
    recorder.EndPicture();
    logo.reset();
    // The bounds are those of what was drawn, not of the much larger recorder.
    EXPECT_EQ(PictureBounds(picture.get()), BRect(0, 0, 165, 60));

    WindowDriver driver =
        Show(200, 80, [&](TestView* view, BRect) { view->DrawPicture(picture.get(), B_ORIGIN); });
    EXPECT_EQ(driver.Pixel(0, 0), kRed);
    // Column 164 samples 164.5 * 165 / 166, about 163.5, which is still red; column 165 samples
    // about 164.5, the blue last column. Rows 59 and 60 divide red from green in the same way.
    EXPECT_EQ(driver.Pixel(164, 30), kRed);
    EXPECT_EQ(driver.Pixel(165, 30), kBlue);
    EXPECT_EQ(driver.Pixel(166, 30), kWhite);
    EXPECT_EQ(driver.Pixel(30, 59), kRed);
    EXPECT_EQ(driver.Pixel(30, 60), kGreen);
    EXPECT_EQ(driver.Pixel(30, 61), kWhite);
}

// Covers both kinds of empty picture: one never recorded into, and one whose recording was closed
// with nothing drawn.
TEST_F(PictureTest, AnEmptyPictureCoversNothingAndDrawsNothing) {
    BPicture picture;
    EXPECT_FALSE(PictureBounds(&picture).IsValid());
    BView recorder(BRect(0, 0, 9, 9), "recorder", B_FOLLOW_NONE, 0);
    recorder.BeginPicture(&picture);
    recorder.EndPicture();
    EXPECT_FALSE(PictureBounds(&picture).IsValid());
    WindowDriver driver =
        Show(4, 4, [&](TestView* view, BRect) { view->DrawPicture(&picture, B_ORIGIN); });
    EXPECT_EQ(CountPixels(driver, BRect(0, 0, 3, 3), kWhite), 16);
}

// The window opens while the picture is still empty. The picture is then recorded on the shown
// view itself, and the redraw that follows replays it.
TEST_F(PictureTest, APictureKeepsTheColoursInEffectAndReplaysWhereItIsDrawn) {
    auto picture = std::make_shared<BPicture>();
    WindowDriver driver = Show(12, 8, [&](TestView* view, BRect) {
        // Set before the replay, so that a picture which took its colours from the view at that
        // moment would show black.
        view->SetHighColor(kBlack);
        // The offset moves everything recorded: the red rect at (0, 0, 2, 1) lands on columns 2 to
        // 4 and rows 1 to 2, and the line at y 3 lands on row 4.
        view->DrawPicture(picture.get(), BPoint(2, 1));
    });
    ASSERT_TRUE(RunOn(fWindow, [&] {
        fView->BeginPicture(picture.get());
        fView->SetHighColor(kRed);
        fView->FillRect(BRect(0, 0, 2, 1));
        fView->SetHighColor(kBlue);
        fView->StrokeLine(BPoint(0, 3), BPoint(4, 3));
        fView->SetLowColor(kYellow);
        // B_SOLID_LOW paints with the low colour, so the picture has to keep that as well; the
        // high colour is still blue here.
        fView->FillRect(BRect(6, 0, 6, 3), B_SOLID_LOW);
        fView->EndPicture();
        // Changed after the recording has ended, so no green may turn up in the replay.
        fView->SetHighColor(kGreen);
        fView->Invalidate();
    }));
    // The pixels are read only after this, so that the redraw asked for by Invalidate() is in
    // them.
    ASSERT_TRUE(driver.Sync());
    EXPECT_EQ(Rows(driver, 12, 8), (std::vector<std::string>{
                                       "............",
                                       "..rrr...y...",
                                       "..rrr...y...",
                                       "........y...",
                                       "..bbbbb.y...",
                                       "............",
                                       "............",
                                       "............",
                                   }));
}

TEST_F(PictureTest, RecordedTextIsReplayed) {
    auto picture = std::make_shared<BPicture>();
    BView recorder(BRect(0, 0, 99, 29), "recorder", B_FOLLOW_NONE, 0);
    recorder.BeginPicture(picture.get());
    recorder.SetHighColor(kBlack);
    recorder.DrawString("Example", BPoint(2, 15));
    recorder.EndPicture();
    BRect bounds = PictureBounds(picture.get());
    // An invalid rect is not contained in any other, so this also fails if the text left no bounds
    // at all.
    EXPECT_TRUE(BRect(0, 0, 99, 29).Contains(bounds));

    WindowDriver driver =
        Show(100, 30, [&](TestView* view, BRect) { view->DrawPicture(picture.get(), B_ORIGIN); });
    // Antialiased text: count the dark pixels.
    auto dark = [&](BRect rect) {
        int count = 0;
        for (const rgb_color& pixel : kit::test::Pixels(driver, rect))
            count += pixel.red < 128 && pixel.green < 128 && pixel.blue < 128 ? 1 : 0;
        return count;
    };
    // The exact shapes depend on the font, so the test asks only for a fair number of dark pixels
    // overall and none from column 70 on.
    EXPECT_GT(dark(BRect(0, 0, 99, 29)), 40);
    EXPECT_EQ(dark(BRect(70, 0, 99, 29)), 0) << "where the text is not";
}

TEST_F(PictureTest, NothingIsShownWhileRecording) {
    auto picture = std::make_shared<BPicture>();
    bool replay = false;
    WindowDriver driver = Show(10, 10, [&](TestView* view, BRect) {
        // The view is redrawn once while the recording is still open; the flag keeps that redraw
        // from replaying an unfinished picture.
        if (replay)
            view->DrawPicture(picture.get(), B_ORIGIN);
    });
    // Drawing outside Draw() would show at once; recorded, it does not.
    ASSERT_TRUE(RunOn(fWindow, [&] {
        fView->BeginPicture(picture.get());
        fView->SetHighColor(kRed);
        fView->FillRect(fView->Bounds());
        fView->Invalidate();
    }));
    ASSERT_TRUE(driver.Sync());
    EXPECT_EQ(CountPixels(driver, BRect(0, 0, 9, 9), kRed), 0);
    ASSERT_TRUE(RunOn(fWindow, [&] {
        fView->EndPicture();
        // Set after EndPicture() and before Invalidate(), so the next redraw finds a finished
        // picture.
        replay = true;
        fView->Invalidate();
    }));
    ASSERT_TRUE(driver.Sync());
    // The recorded rect was the view's whole bounds, 10 by 10 pixels.
    EXPECT_EQ(CountPixels(driver, BRect(0, 0, 9, 9), kRed), 100);
}

// Records in AttachedToWindow(), on the thread that adds it, before the
// window's thread runs; draws the picture twice.
class RecordingView : public BView {
public:
    RecordingView() : BView(BRect(0, 0, 9, 4), "recording", B_FOLLOW_NONE, B_WILL_DRAW) {}
    // The view owns its picture. If it was never attached, the pointer is still null and the
    // delete does nothing.
    ~RecordingView() override { delete fPicture; }

    void AttachedToWindow() override {
        fPicture = new BPicture;
        BeginPicture(fPicture);
        SetHighColor(kBlue);
        FillRect(BRect(0, 0, 1, 1));
        EndPicture();
    }
    void Draw(BRect) override {
        // Replaying does not use the picture up: the same 2 by 2 square lands on columns 1 to 2
        // and rows 1 to 2, then on columns 6 to 7 and rows 2 to 3.
        DrawPicture(fPicture, BPoint(1, 1));
        DrawPicture(fPicture, BPoint(6, 2));
    }

private:
    BPicture* fPicture = nullptr;
};

TEST_F(PictureTest, APictureCanBeRecordedBeforeTheWindowRuns) {
    // Built by hand instead of with Show(), because the view has to be added, and so record,
    // before the window's Show() starts its thread.
    fWindow = new BWindow(BRect(0, 0, 9, 4), "pictures", B_TITLED_WINDOW, 0);
    fWindow->AddChild(new RecordingView);
    fWindow->Show();
    WindowDriver driver(fWindow);
    ASSERT_TRUE(driver.Sync());
    EXPECT_EQ(Rows(driver, 10, 5), (std::vector<std::string>{
                                       "..........",
                                       ".bb.......",
                                       ".bb...bb..",
                                       "......bb..",
                                       "..........",
                                   }));
}

TEST_F(PictureTest, OverAndAlphaLeaveOutTheTransparentIndexOfAPalettedBitmap) {
    BBitmap bitmap(BRect(0, 0, 1, 0), B_CMAP8);
    uint8* bits = static_cast<uint8*>(bitmap.Bits());
    bits[0] = 0x3f;  // an opaque palette colour
    // This index stands for transparency only in some drawing modes; it still has an entry in the
    // palette, which B_OP_COPY shows.
    bits[1] = B_TRANSPARENT_MAGIC_CMAP8;
    const rgb_color opaque = system_colors()->color_list[0x3f];
    rgb_color magic = system_colors()->color_list[B_TRANSPARENT_MAGIC_CMAP8];
    // Pixels read from the window are compared with their alpha, so the palette entry is made
    // opaque first.
    magic.alpha = 255;
    WindowDriver driver = Show(2, 3, [&](TestView* view, BRect) {
        // One row for each mode: copy on row 0, over on row 1, alpha on row 2.
        view->SetDrawingMode(B_OP_COPY);
        view->DrawBitmap(&bitmap, BPoint(0, 0));
        view->SetDrawingMode(B_OP_OVER);
        view->DrawBitmap(&bitmap, BPoint(0, 1));
        view->SetDrawingMode(B_OP_ALPHA);
        view->DrawBitmap(&bitmap, BPoint(0, 2));
    });
    EXPECT_EQ(driver.Pixel(0, 0), opaque);
    EXPECT_EQ(driver.Pixel(1, 0), magic) << "copied as it is";
    for (int y = 1; y <= 2; y++) {
        EXPECT_EQ(driver.Pixel(0, y), opaque);
        // White is the window's background, left showing where the pixel was skipped.
        EXPECT_EQ(driver.Pixel(1, y), kWhite);
    }
}

}  // namespace
