// A fixture for drawing tests: a window filled by one view whose Draw() the
// test supplies, shown on the offscreen display.
#ifndef KIT_TEST_CANVAS_TEST_H
#define KIT_TEST_CANVAS_TEST_H

#include <Window.h>

#include "AppTest.h"
#include "TestView.h"
#include "WindowDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace kit::test {

class CanvasTest : public AppTest {
protected:
    // Shows a window of width x height titled `title`, with the view
    // "canvas" filling it (white, drawing in black) that draws with `draw`.
    WindowDriver ShowCanvas(const char* title, int width, int height,
                            std::function<void(TestView*, BRect)> draw) {
        fWindow = new BWindow(BRect(0, 0, width - 1, height - 1), title, B_TITLED_WINDOW, 0);
        fView = new TestView(BRect(0, 0, width - 1, height - 1), "canvas");
        fView->draw = std::move(draw);
        fWindow->AddChild(fView);
        fWindow->Show();
        WindowDriver driver(fWindow);
        EXPECT_TRUE(driver.Sync());
        return driver;
    }

    BWindow* fWindow = nullptr;
    TestView* fView = nullptr;
};

}  // namespace kit::test

#endif
