// The real program on the desktops it meets: X servers of other depths (16 and
// 30-bit true colour, an 8-bit colormap) and sizes, real window managers (of
// EWMH and of ICCCM alone) and high-DPI scales. One table of environments; each test runs on all of
// them. Each environment's screenshot is kept in the build folder as moravel-<name>.png for a
// developer to look at.
#include <gtest/gtest.h>

#include "AppSession.h"
#include "MoravelScreen.h"
#include "Surface.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>

namespace e2e {
namespace {

const milliseconds kWait(20000);
const char kSettingsFile[] = "/boot/home/config/settings/kernel/drivers/vesa";

struct Desktop {
    const char* name;
    int depth;
    WindowManager windowManager;
    int scale;              // what the program should take from the next two
    const char* gdkScale;   // GDK_SCALE, or null for none
    const char* resources;  // the server's resource database, or null for none
    int width = 1024;       // of the screen
    int height = 768;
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
        server.width = desktop.width;
        server.height = desktop.height;
        fSession = AppSession::Prepare(&error, server);
        ASSERT_TRUE(fSession) << error;
        if (desktop.resources != nullptr) {
            XClient& client = fSession->Client();
            XChangeProperty(client.Raw(), client.Root(), XA_RESOURCE_MANAGER, XA_STRING, 8,
                            PropModeReplace,
                            reinterpret_cast<const unsigned char*>(desktop.resources),
                            static_cast<int>(strlen(desktop.resources)));
            XSync(client.Raw(), False);
        }
        std::map<std::string, std::optional<std::string>> env;
        env["GDK_SCALE"] = desktop.gdkScale != nullptr
                               ? std::optional<std::string>(desktop.gdkScale)
                               : std::nullopt;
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
    bool UnderOpenbox() const { return GetParam().windowManager == WindowManager::Openbox; }
    // The middle of the device pixels that show the program's point `p`.
    Point At(Point p) const { return {p.x * Scale() + Scale() / 2, p.y * Scale() + Scale() / 2}; }

    std::unique_ptr<AppSession> fSession;
    Window fWindow = 0;
};

// The window opens at (100, 100), or as near as lets all of it show.
TEST_P(MoravelDesktopTest, ShowsItsWindowInPlaceInItsOwnColours) {
    XClient& client = fSession->Client();
    const XClient::Rect rect = client.Geometry(fWindow);
    EXPECT_EQ(rect.width, 316 * Scale());
    EXPECT_EQ(rect.height, 161 * Scale());
    const int screenWidth = GetParam().width;
    const int screenHeight = GetParam().height;
    if (100 * Scale() + rect.width <= screenWidth && 100 * Scale() + rect.height <= screenHeight) {
        EXPECT_EQ(rect.x, 100 * Scale());
        EXPECT_EQ(rect.y, 100 * Scale());
    } else if (GetParam().windowManager == WindowManager::Absent) {
        EXPECT_EQ(rect.x, std::min(100 * Scale(), screenWidth - rect.width));
        EXPECT_EQ(rect.y, std::min(100 * Scale(), screenHeight - rect.height));
    }
    // A window manager may move it further, for its frame.
    EXPECT_GE(rect.x, 0);
    EXPECT_GE(rect.y, 0);
    EXPECT_LE(rect.x + rect.width, screenWidth);
    EXPECT_LE(rect.y + rect.height, screenHeight);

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

    // Scaled, the text is drawn at its size and the logo smoothed. Neither
    // is an enlarged picture, whose device pixels come in runs of at least
    // `scale` alike: some differ from both their neighbours.
    if (Scale() > 1) {
        auto singles = [&](int left, int top, int right, int bottom) {
            int count = 0;
            for (int y = top * Scale(); y <= bottom * Scale(); y++) {
                for (int x = left * Scale() + 1; x < (right + 1) * Scale() - 1; x++) {
                    const uint32_t pixel = PixelAt(s, x, y);
                    count += pixel != PixelAt(s, x - 1, y) && pixel != PixelAt(s, x + 1, y);
                }
            }
            return count;
        };
        EXPECT_GE(singles(kSaveLabelLeft, kSaveLabelTop, kSaveLabelRight, kSaveLabelBottom), 10)
            << "the label is an enlarged bitmap";
        EXPECT_GE(
            singles(kLogoLeft, kLogoTop, kLogoLeft + kLogoWidth - 1, kLogoTop + kLogoHeight - 1),
            100)
            << "the logo is enlarged pixel by pixel";
    }
}

// Task bars show the program's own icons: 32 x 32 and 16 x 16 from its
// resources, through the platform's palette, with their transparent parts;
// 48, 64 and 128 from the icon theme in the build tree, colours and alpha as
// the files have them. Each is one of the PNGs the icons are made from.
TEST_P(MoravelDesktopTest, CarriesItsOwnIcons) {
    const std::vector<unsigned long> property =
        fSession->Client().Property32(fWindow, "_NET_WM_ICON");
    // Where each size's pixels begin in the property.
    std::map<int, size_t> found;
    for (size_t at = 0; at < property.size();) {
        ASSERT_LE(at + 2, property.size());
        const int size = static_cast<int>(property[at]);
        EXPECT_EQ(property[at + 1], property[at]) << "an icon that is not square";
        EXPECT_TRUE(found.emplace(size, at + 2).second) << "two icons of " << size;
        at += 2 + property[at] * property[at + 1];
        ASSERT_LE(at, property.size()) << "the icon of " << size << " runs past the end";
    }
    const std::map<int, bool> sizes = {
        {16, true}, {32, true}, {48, false}, {64, false}, {128, false}};  // from the palette?
    ASSERT_EQ(sizes.size(), found.size());
    for (const auto& [size, paletted] : sizes) {
        SCOPED_TRACE("icon " + std::to_string(size));
        ASSERT_EQ(1u, found.count(size));
        const unsigned long* shown = property.data() + found[size];
        Surface source(cairo_image_surface_create_from_png(
            (std::string(MORAVEL_IMAGES_DIR) + "/icon-" + std::to_string(size) + ".png").c_str()));
        ASSERT_EQ(cairo_surface_status(source.get()), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_image_surface_get_width(source.get()), size);
        const unsigned char* data = cairo_image_surface_get_data(source.get());
        const int stride = cairo_image_surface_get_stride(source.get());
        int opaque = 0;
        for (int y = 0; y < size; y++) {
            for (int x = 0; x < size; x++) {
                // Cairo's pixels are multiplied by alpha, the icon's are not.
                const uint32_t expected = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
                const unsigned long pixel = shown[y * size + x];
                const unsigned alpha = expected >> 24;
                opaque += alpha >= 128;
                if (!paletted) {
                    ASSERT_EQ(pixel >> 24, alpha) << "at " << x << "," << y;
                    for (int shift : {16, 8, 0}) {
                        const int want = static_cast<int>((expected >> shift) & 0xff);
                        const int got =
                            static_cast<int>((((pixel >> shift) & 0xff) * alpha + 127) / 255);
                        ASSERT_LE(std::abs(want - got), 1) << "at " << x << "," << y;
                    }
                    continue;
                }
                if (alpha < 128) {
                    ASSERT_EQ(pixel >> 24, 0u) << "at " << x << "," << y;
                    continue;
                }
                ASSERT_EQ(pixel >> 24, 0xffu) << "at " << x << "," << y;
                for (int shift : {16, 8, 0}) {
                    const int want =
                        static_cast<int>((((expected >> shift) & 0xff) * 255 + alpha / 2) / alpha);
                    const int got = static_cast<int>((pixel >> shift) & 0xff);
                    ASSERT_LE(std::abs(want - got), 0x28) << "at " << x << "," << y;
                }
            }
        }
        EXPECT_GT(opaque, size * size / 4);
    }
}

// A row shows as selected when no pixel across the list is white.
bool RowSelected(cairo_surface_t* screen, int y, int scale) {
    for (int x = kListLeft * scale; x <= kListRight * scale; x++) {
        if (PixelAt(screen, x, y * scale + scale / 2) == 0xffffff)
            return false;
    }
    return true;
}

// Rows are 15 to 17 pixels high: these fall on the first and second rows.
const Point kFirstRow = {60, kListTop + 7};
const Point kSecondRow = {60, kListTop + 23};

TEST_P(MoravelDesktopTest, KeysGoToTheWindowAfterAClick) {
    // A click in the list selects a row and, under a window manager, gives
    // the window the keyboard; keys are typed to whatever has it.
    if (GetParam().windowManager == WindowManager::Absent)
        fSession->Client().Focus(fWindow);
    ASSERT_TRUE(fSession->Click(fWindow, At(kFirstRow).x, At(kFirstRow).y));
    XClient& client = fSession->Client();
    auto rowSelected = [&](int y) {
        return client.WaitForContent(
            fWindow, [&](cairo_surface_t* screen) { return RowSelected(screen, y, Scale()); },
            kWait);
    };
    ASSERT_TRUE(rowSelected(kFirstRow.y));
    ASSERT_TRUE(Xdotool(fSession->DisplayName(), {"key", "Down"}));
    EXPECT_TRUE(rowSelected(kSecondRow.y)) << "the key did not reach the list";
}

TEST_P(MoravelDesktopTest, ClosesFromTheWindowManager) {
    XClient& client = fSession->Client();
    if (UnderOpenbox())
        client.RequestClose(fWindow);
    else
        client.SendDeleteWindow(fWindow);
    ChildProcess& process = fSession->Process();
    ASSERT_TRUE(process.WaitExit(kWait)) << "still running after the close";
    EXPECT_TRUE(process.ExitedNormally()) << fSession->Stderr();
    EXPECT_EQ(process.ExitCode(), 0) << fSession->Stderr();
}

// The window manager's ping is answered while the window's thread waits for
// the about box, so the program is not offered for killing; a stopped one is
// silent, so it can be.
TEST_P(MoravelDesktopTest, AnswersPingsUnlessStopped) {
    XClient& client = fSession->Client();
    EXPECT_TRUE(client.Ping(fWindow, kWait)) << "no answer from a program at rest";
    ASSERT_TRUE(fSession->Click(fWindow, At(kLogo).x, At(kLogo).y));
    const Window about = fSession->WaitForOtherWindow(fWindow, kWait);
    ASSERT_NE(about, 0u) << "no about box";
    EXPECT_TRUE(client.Ping(fWindow, kWait)) << "no answer while the about box is up";
    EXPECT_TRUE(client.Ping(about, kWait)) << "the about box gave no answer";

    ChildProcess& process = fSession->Process();
    ASSERT_TRUE(process.Stop());
    const bool answeredStopped = client.Ping(fWindow, milliseconds(300));
    process.Signal(SIGCONT);
    EXPECT_FALSE(answeredStopped) << "a stopped program answered";
    EXPECT_TRUE(client.Ping(fWindow, kWait)) << "no answer once it went on";
}

// The about box belongs to the main window and is modal: the window manager
// keeps it above, and what the user does to the main window meanwhile (a
// click on Save, its close box) is dropped, not done once the box is gone.
TEST_P(MoravelDesktopTest, TheAboutBoxIsModalToItsWindow) {
    XClient& client = fSession->Client();
    ASSERT_TRUE(fSession->Click(fWindow, At(kLogo).x, At(kLogo).y));
    const Window about = fSession->WaitForOtherWindow(fWindow, kWait);
    ASSERT_NE(about, 0u) << "no about box";
    Window transientFor = 0;
    XGetTransientForHint(client.Raw(), about, &transientFor);
    EXPECT_EQ(transientFor, fWindow);
    std::vector<std::string> state;
    for (unsigned long atom : client.Property32(about, "_NET_WM_STATE"))
        state.push_back(client.AtomName(atom));
    EXPECT_NE(std::find(state.begin(), state.end(), "_NET_WM_STATE_MODAL"), state.end());
    // Its title, "Moravel \n" to the program, is sent without the line feed.
    EXPECT_EQ(client.WmName(about), "Moravel ");
    EXPECT_EQ(client.NetWmName(about), "Moravel ");
    const std::vector<unsigned long> type = client.Property32(about, "_NET_WM_WINDOW_TYPE");
    ASSERT_EQ(type.size(), 1u);
    EXPECT_EQ(client.AtomName(type[0]), "_NET_WM_WINDOW_TYPE_DIALOG");

    if (UnderOpenbox()) {
        // A task bar raises the main window: the about box stays above it.
        client.RequestActivate(fWindow);
        XRaiseWindow(client.Raw(), fWindow);
        ASSERT_TRUE(client.SyncWithWindowManager(kWait));
        const std::vector<Window> stack = client.TopLevelWindows();
        const auto mainAt = std::find(stack.begin(), stack.end(), fWindow);
        const auto aboutAt = std::find(stack.begin(), stack.end(), about);
        ASSERT_TRUE(mainAt != stack.end() && aboutAt != stack.end());
        EXPECT_GT(aboutAt - stack.begin(), mainAt - stack.begin()) << "the main window is above";
    }

    // The user moves the box aside, clicks Save and the close box (where the
    // screen has room for the box beside the window).
    if (GetParam().width >= 1024) {
        ASSERT_TRUE(
            Xdotool(fSession->DisplayName(), {"windowmove", std::to_string(about), "600", "500"}));
        ASSERT_TRUE(client.WaitUntil([&] { return client.Geometry(about).y >= 500; }, kWait));
        ASSERT_TRUE(fSession->Click(fWindow, At(kSaveButton).x, At(kSaveButton).y));
    }
    if (UnderOpenbox()) {
        client.RequestClose(fWindow);
        ASSERT_TRUE(client.SyncWithWindowManager(kWait));
    } else {
        client.SendDeleteWindow(fWindow);
    }
    // The program has had the close box's message once it answers a ping.
    ASSERT_TRUE(client.Ping(fWindow, kWait));

    ASSERT_TRUE(fSession->Keys(about, {"Return"}));
    ASSERT_TRUE(client.WaitForDestroy(about, kWait)) << "the about box stayed";
    // A window manager takes the box's frame away once it has heard of the
    // box's end: on a small screen, that frame lay over the list.
    if (UnderOpenbox()) {
        ASSERT_TRUE(client.SyncWithWindowManager(kWait));
    }
    // Whatever was queued is done once a later click shows.
    ASSERT_TRUE(fSession->Click(fWindow, At(kFirstRow).x, At(kFirstRow).y));
    ASSERT_TRUE(client.WaitForContent(
        fWindow, [&](cairo_surface_t* screen) { return RowSelected(screen, kFirstRow.y, Scale()); },
        kWait));
    EXPECT_FALSE(fSession->Process().WaitExit(milliseconds(0))) << "it quit";
    EXPECT_FALSE(std::filesystem::exists(fSession->BootPath(kSettingsFile))) << "it saved";
}

// Scale 16 on 1024 x 768 would make the window 5056 x 2576: it is drawn at
// 3, the most at which it fits.
INSTANTIATE_TEST_SUITE_P(
    Desktops, MoravelDesktopTest,
    ::testing::Values(
        Desktop{"Depth16", 16, WindowManager::Absent, 1, nullptr, nullptr},
        Desktop{"Depth8", 8, WindowManager::Absent, 1, nullptr, nullptr},
        Desktop{"Depth30", 30, WindowManager::Absent, 1, nullptr, nullptr},
        Desktop{"Openbox", 24, WindowManager::Openbox, 1, nullptr, nullptr},
        Desktop{"Twm", 24, WindowManager::Twm, 1, nullptr, nullptr},
        Desktop{"GdkScale2", 24, WindowManager::Absent, 2, "2", nullptr},
        Desktop{"XftDpi192", 16, WindowManager::Openbox, 2, nullptr, "Xft.dpi:\t192\n"},
        Desktop{"GdkScale16", 24, WindowManager::Absent, 3, "16", nullptr},
        Desktop{"Small", 24, WindowManager::Absent, 1, nullptr, nullptr, 320, 240},
        Desktop{"SmallOpenbox", 24, WindowManager::Openbox, 1, nullptr, nullptr, 320, 240}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
