// The application shell on the offscreen display: the window and the main view
// as the program builds them, and closing the window.
#include "sApp.h"

#include <View.h>
#include <Window.h>

#include "AppThread.h"
#include "LooperCall.h"
#include "OffscreenTest.h"
#include "WindowDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

using kit::test::AppThread;
using kit::test::WindowDriver;

class ShellTest : public kit::test::OffscreenTest {};

// No loop is run here, so the test sees the window as the constructor of sApp leaves it.
TEST_F(ShellTest, TheWindowIsTitledFixedAndPlaced) {
    sApp app;
    BWindow* window = kit::test::FindWindow("Moravel");
    ASSERT_NE(window, nullptr);
    WindowDriver driver(window);
    ASSERT_TRUE(driver.Sync());

    std::optional<kit::OffscreenDisplay::WindowInfo> info = driver.Info();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->request.title, "Moravel");
    // BRect edges are inclusive: the frame checked below runs from 100 to 415, which is 316
    // pixels, and from 100 to 260, which is 161.
    EXPECT_EQ(info->request.width, 316);
    EXPECT_EQ(info->request.height, 161);
    EXPECT_EQ(info->request.x, 100);
    EXPECT_EQ(info->request.y, 100);
    EXPECT_FALSE(info->request.resizable);
    EXPECT_FALSE(info->request.zoomable);
    EXPECT_TRUE(info->request.minimizable);
    EXPECT_FALSE(info->request.modal);
    EXPECT_TRUE(info->shown);
    EXPECT_EQ(Display().ActiveWindow(), driver.Id());
    EXPECT_EQ(Display().Windows().size(), 1u);

    // Read() gives an optional, so comparing it with true fails both when a condition is false and
    // when the read itself yields nothing.
    EXPECT_EQ(kit::test::Read<bool>(window,
                                    [window] {
                                        // The flags are compared whole, so one flag too many fails
                                        // as well as one missing.
                                        return window->Type() == B_TITLED_WINDOW &&
                                               window->Flags() ==
                                                   (B_NOT_RESIZABLE | B_NOT_ZOOMABLE) &&
                                               window->Workspaces() == B_CURRENT_WORKSPACE &&
                                               window->Frame() == BRect(100, 100, 415, 260) &&
                                               window->Bounds() == BRect(0, 0, 315, 160) &&
                                               window->IsActive();
                                    }),
              true);
}

// Takes the state of the view in one read, checks it, then compares the drawn pixels with the
// control frames from that same read.
TEST_F(ShellTest, TheMainViewFillsTheWindowInWhite) {
    sApp app;
    BWindow* window = kit::test::FindWindow("Moravel");
    ASSERT_NE(window, nullptr);

    struct ViewState {
        bool found = false;
        bool soleChild = false;
        bool noParent = false;
        BRect frame;
        uint32 resizingMode = 0;
        uint32 flags = 0;
        rgb_color viewColor{};
        rgb_color highColor{};
        std::vector<BRect> controls;
    };
    std::optional<ViewState> state = kit::test::Read<ViewState>(window, [window] {
        ViewState state;
        BView* view = window->FindView("sview");
        state.found = view != nullptr;
        // Leaves `found` false, so the assertion after the read stops the test before the other
        // fields, still at their defaults, are compared.
        if (view == nullptr)
            return state;
        state.soleChild = window->CountChildren() == 1 && window->ChildAt(0) == view;
        // A view attached directly to a window has no parent view; its window is then the only
        // link upwards.
        state.noParent = view->Parent() == nullptr && view->Window() == window;
        state.frame = view->Frame();
        state.resizingMode = view->ResizingMode();
        state.flags = view->Flags();
        state.viewColor = view->ViewColor();
        state.highColor = view->HighColor();
        for (int32 i = 0; i < view->CountChildren(); i++)
            state.controls.push_back(view->ChildAt(i)->Frame());
        return state;
    });
    ASSERT_TRUE(state && state->found);
    EXPECT_TRUE(state->soleChild);
    EXPECT_TRUE(state->noParent);
    EXPECT_EQ(state->frame, BRect(0, 0, 315, 160));
    EXPECT_EQ(state->resizingMode, (uint32)B_FOLLOW_ALL_SIDES);
    EXPECT_EQ(state->flags, (uint32)(B_WILL_DRAW | B_PULSE_NEEDED));
    EXPECT_EQ(state->viewColor, (rgb_color{255, 255, 255, 0}));
    EXPECT_EQ(state->highColor, (rgb_color{0, 0, 0, 0}));

    // Around its controls the view is white: the view colour's alpha of 0
    // does not make the window see-through.
    WindowDriver driver(window);
    ASSERT_TRUE(driver.Sync());
    int notWhite = 0;
    int background = 0;
    for (int32 y = 0; y < 161; y++) {
        for (int32 x = 0; x < 316; x++) {
            bool onControl = false;
            // The control frames are in the view's coordinates. They can be compared with window
            // pixels directly because the view's frame, checked above, starts at 0, 0.
            for (const BRect& control : state->controls)
                onControl = onControl || control.Contains(BPoint(x, y));
            if (onControl)
                continue;
            background++;
            std::optional<rgb_color> pixel = driver.Pixel(x, y);
            // A pixel that cannot be read counts as not white, so a failed read cannot pass for
            // background.
            if (!pixel || *pixel != rgb_color{255, 255, 255, 255})
                notWhite++;
        }
    }
    EXPECT_EQ(notWhite, 0);
    // Guards the count above against passing on nothing: if the controls covered the whole window,
    // no pixel would be tested. The window has 316 * 161 = 50876 pixels, of which more than 10000
    // must be background.
    EXPECT_GT(background, 10000);
    // Columns run from 0 to 315 and rows from 0 to 160, so these are the first positions outside.
    EXPECT_FALSE(driver.Pixel(316, 0)) << "the window is 316 pixels wide";
    EXPECT_FALSE(driver.Pixel(0, 161)) << "and 161 high";
}

TEST_F(ShellTest, ClosingTheWindowEndsRunAndLeavesTheBootVolumeAlone) {
    // A settings file from an earlier run stays as it was.
    std::filesystem::path settings = BootFolder() / "home/config/settings/kernel/drivers/vesa";
    std::filesystem::create_directories(settings.parent_path());
    // The stream is a temporary that is closed at the end of this statement, so the content is on
    // disk before the application is made.
    std::ofstream(settings) << "# earlier\nmode 800 600 16\n";

    {
        // The block ends the application's life before the files are checked, so that anything
        // written while it is destroyed would show too.
        sApp app;
        BWindow* window = kit::test::FindWindow("Moravel");
        ASSERT_NE(window, nullptr);
        WindowDriver driver(window);
        // Declared after `app`, so it is destroyed first, also when an assertion leaves the block
        // early.
        AppThread run(&app);
        ASSERT_TRUE(driver.Sync());
        ASSERT_TRUE(driver.Close());
        // Joined before the windows are counted, so the counts are taken after the loop has ended.
        EXPECT_TRUE(run.Join());
        EXPECT_EQ(app.CountWindows(), 0);
        EXPECT_TRUE(Display().Windows().empty());
    }

    // The list must match exactly: a new file anywhere on the volume fails here, and a rewritten
    // one fails in the content check below.
    EXPECT_EQ(BootFiles(), (std::vector<std::string>{"home/config/settings/kernel/drivers/vesa"}));
    std::ifstream file(settings);
    std::stringstream content;
    content << file.rdbuf();
    EXPECT_EQ(content.str(), "# earlier\nmode 800 600 16\n");
}

}  // namespace
