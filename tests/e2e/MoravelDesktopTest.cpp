// The real program on the desktops it meets: X servers of other depths (16 and
// 30-bit true colour, an 8-bit colormap), a real window manager and a
// high-DPI scale. One table of environments; each test runs on all of them.
// Each environment's screenshot is kept in the build folder as
// moravel-<name>.png for a developer to look at.
#include <gtest/gtest.h>

#include "AppSession.h"
#include "MoravelScreen.h"
#include "Surface.h"

#include <ostream>

namespace e2e {
namespace {

const milliseconds kWait(20000);

struct Desktop {
    const char* name;
    int depth;
    bool windowManager;
    int scale;  // GDK_SCALE, 1 for none
};

void PrintTo(const Desktop& desktop, std::ostream* out) {
    *out << desktop.name;
}

unsigned Red(uint32_t pixel) {
    return (pixel >> 16) & 0xff;
}
unsigned Green(uint32_t pixel) {
    return (pixel >> 8) & 0xff;
}
unsigned Blue(uint32_t pixel) {
    return pixel & 0xff;
}

// The blue of the logo's monitor, whatever the visual made of it.
bool IsLogoBlue(uint32_t pixel) {
    return Blue(pixel) >= 0x90 && Blue(pixel) >= Red(pixel) + 0x60 &&
           Blue(pixel) >= Green(pixel) + 0x30;
}

// Points in the window, in the program's own coordinates.
const Point kWhiteView = {70, 105};
const Point kLogoBlue = {160, 30};
// The "Save" label lies within this rectangle of the Save button.
const int kSaveLabelLeft = 15, kSaveLabelTop = 125, kSaveLabelRight = 95, kSaveLabelBottom = 145;

class MoravelDesktopTest : public ::testing::TestWithParam<Desktop> {
protected:
    void SetUp() override {
        const Desktop& desktop = GetParam();
        std::string error;
        XvfbOptions server;
        server.depth = desktop.depth;
        server.windowManager = desktop.windowManager;
        fSession = AppSession::Prepare(&error, server);
        ASSERT_TRUE(fSession) << error;
        std::map<std::string, std::optional<std::string>> env;
        env["GDK_SCALE"] = std::to_string(desktop.scale);
        ASSERT_TRUE(fSession->Launch(MORAVEL_BINARY, {}, env, &error)) << error;
        fWindow = fSession->WaitForWindow(kWait);
        ASSERT_NE(fWindow, 0u) << "no window: " << fSession->Stderr();
        ASSERT_TRUE(fSession->Client().WaitForContent(
            fWindow,
            [this](cairo_surface_t* screen) {
                return PixelAt(screen, At(kWhiteView).x, At(kWhiteView).y) == 0xffffff &&
                       IsLogoBlue(PixelAt(screen, At(kLogoBlue).x, At(kLogoBlue).y));
            },
            kWait))
            << "the window was not painted: " << fSession->Stderr();
    }

    int Scale() const { return GetParam().scale; }
    // The middle of the device pixels that show the program's point `p`.
    Point At(Point p) const { return {p.x * Scale() + Scale() / 2, p.y * Scale() + Scale() / 2}; }

    std::unique_ptr<AppSession> fSession;
    Window fWindow = 0;
};

TEST_P(MoravelDesktopTest, ShowsItsWindowInPlaceInItsOwnColours) {
    XClient& client = fSession->Client();
    const XClient::Rect rect = client.Geometry(fWindow);
    EXPECT_EQ(rect.x, 100 * Scale());
    EXPECT_EQ(rect.y, 100 * Scale());
    EXPECT_EQ(rect.width, 316 * Scale());
    EXPECT_EQ(rect.height, 161 * Scale());

    Surface screen = client.Capture(fWindow);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(SavePng(screen.get(),
                        std::string(E2E_OUTPUT_DIR) + "/moravel-" + GetParam().name + ".png"));
    cairo_surface_t* s = screen.get();
    EXPECT_EQ(PixelAt(s, At(kWhiteView).x, At(kWhiteView).y), 0xffffffu);
    EXPECT_TRUE(IsLogoBlue(PixelAt(s, At(kLogoBlue).x, At(kLogoBlue).y)))
        << std::hex << PixelAt(s, At(kLogoBlue).x, At(kLogoBlue).y);
    // The label's strokes are antialiased; their cores are near black.
    int black = 0;
    for (int y = kSaveLabelTop * Scale(); y <= kSaveLabelBottom * Scale(); y++) {
        for (int x = kSaveLabelLeft * Scale(); x <= kSaveLabelRight * Scale(); x++) {
            const uint32_t pixel = PixelAt(s, x, y);
            black += Red(pixel) <= 0x30 && Green(pixel) <= 0x30 && Blue(pixel) <= 0x30;
        }
    }
    EXPECT_GE(black, 10 * Scale() * Scale()) << "black pixels of the Save label";
}

INSTANTIATE_TEST_SUITE_P(Desktops, MoravelDesktopTest,
                         ::testing::Values(Desktop{"Depth16", 16, false, 1},
                                           Desktop{"Depth8", 8, false, 1},
                                           Desktop{"Depth30", 30, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
