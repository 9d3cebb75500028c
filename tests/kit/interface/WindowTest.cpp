// The window as the display sees it, moving, activation, hiding, and the
// close box.
#include "AppTest.h"
#include "EventLog.h"
#include "LooperCall.h"
#include "TestView.h"
#include "WindowDriver.h"

#include <View.h>

#include <gtest/gtest.h>

#include <future>
#include <optional>

namespace {

using kit::test::EventLog;
using kit::test::WindowDriver;

// Opens windows on an offscreen display and checks both sides: what the display was asked for and
// shows, and what the window says of itself. WindowDriver stands on the display's side of one
// window, reading its state and pixels and sending it clicks, keys and the close box. A shown
// window runs in its own thread, so the tests change and read it through RunOn() and Read(), and
// wait for log entries before they compare results that arrive from there.
struct RequestCase {
    const char* name;
    window_type type;
    uint32 flags;
    bool resizable;
    bool zoomable;
    bool minimizable;
    bool modal;
};

class WindowRequestTest : public kit::test::AppTest,
                          public ::testing::WithParamInterface<RequestCase> {};

TEST_P(WindowRequestTest, TheDisplayGetsTheWindowsTitleSizeAndFlags) {
    const RequestCase& c = GetParam();
    auto* window = new BWindow(BRect(30, 40, 229, 139), "Attributes", c.type, c.flags);
    window->Show();
    WindowDriver driver(window);
    ASSERT_TRUE(driver.Sync());
    std::optional<kit::OffscreenDisplay::WindowInfo> info = driver.Info();
    // Info() gives an optional, so it is checked before the fields are read.
    ASSERT_TRUE(info);
    EXPECT_EQ(info->request.title, "Attributes");
    EXPECT_EQ(info->request.x, 30);
    EXPECT_EQ(info->request.y, 40);
    // A BRect includes both its edges: 30 to 229 is 200 pixels, and 40 to 139 is 100.
    EXPECT_EQ(info->request.width, 200);
    EXPECT_EQ(info->request.height, 100);
    EXPECT_EQ(info->request.resizable, c.resizable);
    EXPECT_EQ(info->request.zoomable, c.zoomable);
    EXPECT_EQ(info->request.minimizable, c.minimizable);
    EXPECT_EQ(info->request.modal, c.modal);
    EXPECT_EQ(window->IsModal(), c.modal);
}

// A window fixed in one direction only still counts as resizable, as "WidthOnly" shows; it takes
// B_NOT_RESIZABLE to clear that. Zooming has its own flag, so "Modal" stays zoomable though it
// can't be resized. Modality comes from the window type, not from a flag.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowRequestTest,
    ::testing::Values(
        RequestCase{"Plain", B_TITLED_WINDOW, 0, true, true, true, false},
        RequestCase{"Fixed", B_TITLED_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE, false, false, true,
                    false},
        RequestCase{"WidthOnly", B_TITLED_WINDOW, B_NOT_H_RESIZABLE, true, true, true, false},
        RequestCase{"NoMinimize", B_DOCUMENT_WINDOW, B_NOT_MINIMIZABLE, true, true, false, false},
        RequestCase{"Modal", B_MODAL_WINDOW, B_NOT_RESIZABLE, false, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

class WindowTest : public kit::test::AppTest {
protected:
    // Fills the window, 40 pixels wide, with a white view that logs its
    // input as "white", its right half with a red child.
    kit::test::TestView* AddWhiteAndRed(BWindow* window) {
        const float bottom = window->Bounds().bottom;
        auto* view = new kit::test::TestView(BRect(0, 0, 39, bottom), "white", B_WILL_DRAW, &fLog);
        view->SetViewColor(255, 255, 255);
        auto* child = new BView(BRect(20, 0, 39, bottom), "red", B_FOLLOW_NONE, 0);
        child->SetViewColor(200, 0, 0);
        window->AddChild(view);
        view->AddChild(child);
        return view;
    }

    // Windows still open log into it while the fixture quits them.
    EventLog fLog;
};

TEST_F(WindowTest, MovesReachTheDisplayBeforeAndAfterShow) {
    auto* window = new BWindow(BRect(0, 0, 315, 160), "Moved", B_TITLED_WINDOW, 0);
    window->MoveTo(100, 100);
    window->Show();
    WindowDriver driver(window);
    ASSERT_TRUE(driver.Sync());
    // MoveTo() came before Show(), so the window has to open at the new place rather than at its
    // frame's first one.
    EXPECT_EQ(driver.Info()->request.x, 100);
    EXPECT_EQ(driver.Info()->request.y, 100);
    EXPECT_EQ(driver.Info()->request.width, 316);

    // The window is running by now, so it is changed in its own thread.
    ASSERT_TRUE(kit::test::RunOn(window, [window] {
        window->MoveBy(5, -10);
        window->SetTitle("Renamed");
    }));
    EXPECT_EQ(driver.Info()->request.x, 105);
    EXPECT_EQ(driver.Info()->request.y, 90);
    EXPECT_EQ(driver.Info()->request.title, "Renamed");
    // The window's own frame has to agree with the display. The move keeps the size, so the right
    // edge is 105 + 315 = 420 and the bottom 90 + 160 = 250.
    EXPECT_EQ(kit::test::Read<BRect>(window, [window] { return window->Frame(); }),
              BRect(105, 90, 420, 250));
}

class ActivationWindow : public BWindow {
public:
    ActivationWindow(const char* title, EventLog* log)
        : BWindow(BRect(0, 0, 9, 9), title, B_TITLED_WINDOW, 0), fLog(log) {}
    void WindowActivated(bool active) override {
        // The title tells the entries apart, as two windows write to one log.
        fLog->Add(std::string(Title()) + (active ? " active" : " inactive"));
    }

private:
    EventLog* fLog;
};

TEST_F(WindowTest, AShownWindowBecomesTheActiveOne) {
    EventLog& log = fLog;
    auto* first = new ActivationWindow("first", &log);
    first->Show();
    // Without this wait the second window could come up before the first was active, and the order
    // checked below would not be certain.
    ASSERT_TRUE(log.WaitFor("first active"));
    auto* second = new ActivationWindow("second", &log);
    second->Show();
    ASSERT_TRUE(log.WaitFor("second active"));
    ASSERT_TRUE(log.WaitFor("first inactive"));
    // The display and both windows each keep their own idea of who is active, so all three are
    // asked.
    EXPECT_EQ(Display().ActiveWindow(), WindowDriver(second).Id());
    EXPECT_EQ(kit::test::Read<bool>(first, [first] { return first->IsActive(); }), false);
    EXPECT_EQ(kit::test::Read<bool>(second, [second] { return second->IsActive(); }), true);
}

// A window whose thread is busy (in an alert's Go(), say) while it loses the
// activation and gets it back hears of both once it is free, though only the
// latest news of its activation waits in its queue.
TEST_F(WindowTest, ABusyWindowThatLostTheActivationAndGotItBackHearsBoth) {
    EventLog& log = fLog;
    auto* first = new ActivationWindow("first", &log);
    first->Show();
    ASSERT_TRUE(log.WaitFor("first active"));
    std::promise<void> release;
    std::shared_future<void> freed = release.get_future().share();
    EventLog busy;
    ASSERT_EQ(kit::test::Post(first,
                              [freed, &busy] {
                                  busy.Add("busy");
                                  freed.wait_for(kit::test::kWait);
                              }),
              B_OK);
    ASSERT_TRUE(busy.WaitFor("busy"));
    auto* second = new BWindow(BRect(0, 0, 9, 9), "second", B_TITLED_WINDOW, 0);
    second->Show();
    ASSERT_TRUE(WindowDriver(second).Sync());
    ASSERT_EQ(Display().ActiveWindow(), WindowDriver(second).Id());
    Display().ActivateWindow(WindowDriver(first).Id());
    release.set_value();
    ASSERT_TRUE(log.WaitForCount(3));
    EXPECT_EQ(log.Entries(),
              (std::vector<std::string>{"first active", "first inactive", "first active"}));
    EXPECT_EQ(kit::test::Read<bool>(first, [first] { return first->IsActive(); }), true);
}

TEST_F(WindowTest, HideAndShowNest) {
    auto* window = new BWindow(BRect(0, 0, 9, 9), "hidden", B_TITLED_WINDOW, 0);
    window->Show();
    WindowDriver driver(window);
    // Two hides and one show leave one hide outstanding, so the window is still off the display.
    // The Show() further down balances it.
    ASSERT_TRUE(kit::test::RunOn(window, [window] {
        window->Hide();
        window->Hide();
        window->Show();
    }));
    EXPECT_FALSE(driver.Info()->shown);
    ASSERT_TRUE(kit::test::RunOn(window, [window] { window->Show(); }));
    EXPECT_TRUE(driver.Info()->shown);
}

TEST_F(WindowTest, AppearsWithItsFirstFrameAlreadyPainted) {
    auto* window = new BWindow(BRect(0, 0, 39, 29), "painted", B_TITLED_WINDOW, 0);
    // The view has no B_WILL_DRAW flag, so the red has to come from its view color alone.
    auto* view = new BView(BRect(0, 0, 39, 29), "red", B_FOLLOW_ALL_SIDES, 0);
    view->SetViewColor(200, 0, 0);
    window->AddChild(view);
    window->Show();
    WindowDriver driver(window);
    ASSERT_TRUE(driver.Sync());
    // The display had the content before it showed the window, and no
    // second frame was needed for it.
    EXPECT_EQ(driver.Info()->presentsWhenShown, 1);
    EXPECT_EQ(driver.Info()->presents, 1);
    std::optional<rgb_color> pixel = driver.Pixel(20, 15);
    ASSERT_TRUE(pixel.has_value());
    EXPECT_EQ(pixel->red, 200);
    EXPECT_EQ(pixel->green, 0);
}

// A pixel the display shows, and its red and green there.
struct ExpectedPixel {
    int32 x, y;
    uint8 red, green;
};

// Each pixel as expected, and opaque.
void ExpectPixels(const WindowDriver& driver, std::initializer_list<ExpectedPixel> pixels) {
    for (const ExpectedPixel& e : pixels) {
        std::optional<rgb_color> pixel = driver.Pixel(e.x, e.y);
        ASSERT_TRUE(pixel.has_value()) << "at " << e.x << "," << e.y;
        EXPECT_EQ(pixel->red, e.red) << "at " << e.x << "," << e.y;
        EXPECT_EQ(pixel->green, e.green) << "at " << e.x << "," << e.y;
        EXPECT_EQ(pixel->alpha, 255) << "at " << e.x << "," << e.y;
    }
}

// On a screen at scale 2 every pixel of the window is 2 x 2 on the display:
// its place and size, what it paints (the views' edges fall on even device
// pixels, lines are two wide) and the input, which comes back in the window's
// own pixels.
TEST_F(WindowTest, OnAScaledDisplayEveryPixelIsScaleByScale) {
    kit::SetDisplay(std::make_unique<kit::OffscreenDisplay>(2));
    auto* window = new BWindow(BRect(10, 20, 49, 29), "scaled", B_TITLED_WINDOW, 0);
    kit::test::TestView* view = AddWhiteAndRed(window);
    view->draw = [](kit::test::TestView* self, BRect) {
        self->SetHighColor(0, 0, 0);
        self->StrokeLine(BPoint(5, 0), BPoint(5, 9));
    };
    window->Show();
    WindowDriver driver(window);
    ASSERT_TRUE(driver.Sync());
    std::optional<kit::OffscreenDisplay::WindowInfo> info = driver.Info();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->request.x, 20);
    EXPECT_EQ(info->request.y, 40);
    EXPECT_EQ(info->request.width, 80);
    EXPECT_EQ(info->request.height, 20);
    EXPECT_EQ(window->Bounds(), BRect(0, 0, 39, 9));

    ExpectPixels(driver, {{9, 5, 255, 255},
                          {10, 5, 0, 0},
                          {11, 19, 0, 0},
                          {12, 5, 255, 255},
                          {39, 5, 255, 255},
                          {40, 0, 200, 0},
                          {79, 19, 200, 0}});

    ASSERT_TRUE(driver.Click(BPoint(15, 7)));
    EXPECT_TRUE(fLog.WaitFor("white: down 7,3"));
}

// When the display would have the window drawn at another scale, a
// fractional one as a compositor may prefer, its next frame is drawn at it,
// every pixel of it opaque though the views end within the last device row,
// and the input after it comes back in the window's own pixels.
TEST_F(WindowTest, AtTheScaleTheDisplayAsksForItDrawsAndTakesInput) {
    auto* window = new BWindow(BRect(0, 0, 39, 10), "rescaled", B_TITLED_WINDOW, 0);
    AddWhiteAndRed(window);
    window->Show();
    WindowDriver driver(window);
    ASSERT_TRUE(driver.Sync());
    ASSERT_FALSE(driver.Pixel(40, 0).has_value()) << "drawn at 1 first";

    kit::InputEvent rescale;
    rescale.type = kit::InputEvent::Type::ScaleChanged;
    rescale.scale = 1.5;
    ASSERT_TRUE(driver.Inject(rescale));
    // 40 x 11 pixels at 1.5: 60 x 17, the last row half covered by the views.
    ExpectPixels(driver,
                 {{29, 8, 255, 255}, {30, 8, 200, 0}, {59, 15, 200, 0}, {10, 16, 255, 255}});
    EXPECT_FALSE(driver.Pixel(60, 0).has_value());
    EXPECT_FALSE(driver.Pixel(0, 17).has_value());

    ASSERT_TRUE(driver.Click(BPoint(22, 10)));
    EXPECT_TRUE(fLog.WaitFor("white: down 14,6"));
}

// Records the question the close box leads to and answers it as the test says. Agreeing makes the
// window quit and delete itself, which the destructor's entry shows.
class ClosableWindow : public BWindow {
public:
    ClosableWindow(EventLog* log, bool agree)
        : BWindow(BRect(0, 0, 9, 9), agree ? "agreeing" : "refusing", B_TITLED_WINDOW, 0),
          fLog(log),
          fAgree(agree) {}
    // Added while the window is being destroyed, so the log has to outlive the window.
    ~ClosableWindow() { fLog->Add("deleted"); }
    bool QuitRequested() override {
        fLog->Add("asked");
        return fAgree;
    }

private:
    EventLog* fLog;
    bool fAgree;
};

TEST_F(WindowTest, TheCloseBoxAsksTheWindow) {
    EventLog& log = fLog;
    auto* refusing = new ClosableWindow(&log, false);
    refusing->Show();
    WindowDriver stays(refusing);
    ASSERT_TRUE(stays.Close());
    // Lets the window deal with the close request before the log is compared; otherwise "asked"
    // might not be there yet.
    ASSERT_TRUE(stays.Sync());
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"asked"}));
    EXPECT_TRUE(stays.Info());

    log.Clear();
    auto* agreeing = new ClosableWindow(&log, true);
    agreeing->Show();
    WindowDriver goes(agreeing);
    // Taken before the close, as the window may be deleted at any moment after it.
    kit::display_window_id id = goes.Id();
    ASSERT_TRUE(goes.Close());
    // Closing goes on in the window's thread, so both the display's side and the deletion are
    // waited for.
    EXPECT_TRUE(Display().WaitUntilGone(id, kit::test::kWait));
    ASSERT_TRUE(log.WaitFor("deleted"));
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"asked", "deleted"}));
    // The refusing window is the one left; the fixture quits it.
    EXPECT_EQ(App()->CountWindows(), 1);
}

// While a modal window is up, input to the application's other windows is
// dropped, not queued: once it is gone, nothing of it arrives. The modal
// window itself gets its input, and it is shown as belonging to the window
// whose thread shows it.
TEST_F(WindowTest, AModalWindowDropsInputToTheOtherWindows) {
    EventLog& log = fLog;
    auto* window = new BWindow(BRect(0, 0, 39, 29), "main", B_TITLED_WINDOW, 0);
    window->AddChild(new kit::test::TestView(BRect(0, 0, 39, 29), "main view", B_WILL_DRAW, &log));
    window->Show();
    WindowDriver main(window);
    ASSERT_TRUE(main.Sync());

    auto* modal = new BWindow(BRect(0, 0, 39, 29), "modal", B_MODAL_WINDOW, 0);
    modal->AddChild(new kit::test::TestView(BRect(0, 0, 39, 29), "modal view", B_WILL_DRAW, &log));
    // Has to run in the main window's thread, because the owner checked through transientFor below
    // follows from the thread that calls Show().
    ASSERT_TRUE(kit::test::RunOn(window, [modal] { modal->Show(); }));
    WindowDriver dialog(modal);
    ASSERT_TRUE(dialog.Sync());
    EXPECT_EQ(dialog.Info()->request.transientFor, main.Id());

    // One of each kind of input the main window has to miss: a click, a key and the close box.
    ASSERT_TRUE(main.Click(BPoint(5, 5)));
    ASSERT_TRUE(main.KeyDown("a"));
    ASSERT_TRUE(main.Close());
    ASSERT_TRUE(dialog.Click(BPoint(6, 6)));
    // The modal window's click is sent last and does arrive, so input as such is getting through.
    ASSERT_TRUE(log.WaitFor("modal view: down 6,6"));

    kit::display_window_id modalId = dialog.Id();
    // Posted rather than called directly, so that the modal window quits in its own thread.
    modal->PostMessage(B_QUIT_REQUESTED);
    ASSERT_TRUE(Display().WaitUntilGone(modalId, kit::test::kWait));
    // A different point from the first click, so the log can tell input sent now from input that
    // was held back.
    ASSERT_TRUE(main.Click(BPoint(7, 7)));
    ASSERT_TRUE(log.WaitFor("main view: down 7,7"));
    // Gives anything still on its way time to reach the log before the loop reads it.
    ASSERT_TRUE(main.Sync());
    // An entry passes if it doesn't start with "main view: " or if it contains "7,7". So "main
    // view: down 7,7" passes, while "main view: down 5,5" or "main view: key a" would fail.
    for (const std::string& entry : log.Entries())
        EXPECT_TRUE(entry.rfind("main view: ", 0) != 0 || entry.find("7,7") != std::string::npos)
            << "reached the main window while the modal one was up: " << entry;
    EXPECT_TRUE(main.Info()) << "the close box acted later";
}

}  // namespace
