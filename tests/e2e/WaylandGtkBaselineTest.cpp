// Each Wayland environment's harness proven on a GTK program first: zenity's
// list, a native Wayland client, shows its title, shows on the screen, and
// takes a click and a key, so that no check of Moravel asks for something
// that only our own code could give.
#include <gtest/gtest.h>

#include "FolderWatch.h"
#include "InPath.h"
#include "TempFolder.h"
#include "Timeouts.h"
#include "WaylandEnvironment.h"
#include "WaylandPictures.h"

#include <algorithm>
#include <filesystem>

namespace e2e {
namespace {

namespace fs = std::filesystem;
using kit::test::kWait;
using kit::test::ReadFile;

class WaylandGtkBaselineTest : public ::testing::TestWithParam<WaylandEnvironment> {};

TEST_P(WaylandGtkBaselineTest, ZenitysListShowsAndTakesAClickAndAKey) {
    std::string missing;
    if (!Installed(GetParam(), &missing))
        GTEST_SKIP() << "not installed: " << missing;
    if (!InPath("zenity"))
        GTEST_SKIP() << "not installed: zenity (Debian package zenity)";
    kit::test::TempFolder folder;
    std::string error;
    std::unique_ptr<WaylandCompositor> compositor =
        StartCompositor(GetParam(), folder.Path(), &error);
    ASSERT_TRUE(compositor) << error;
    // The empty desktop, once its shell has drawn it (Weston's is black
    // until then).
    Surface desktop = compositor->ScreenshotWhen(
        [](cairo_surface_t* screen) {
            return PixelAt(screen, cairo_image_surface_get_width(screen) / 2,
                           cairo_image_surface_get_height(screen) / 2) != 0;
        },
        Deadline(kWait));
    ASSERT_TRUE(desktop) << "the desktop did not show";

    // More rows than any window shows, so that a click in its middle
    // lands on one, and not on the first.
    LaunchOptions options;
    options.argv = {"zenity", "--list",  "--title", "Baseline", "--column",
                    "Row",    "--width", "360",     "--height", "480"};
    for (int row = 1; row <= 40; row++)
        options.argv.push_back("Row " + std::to_string(row));
    options.env = compositor->ClientEnv();
    options.env["GDK_BACKEND"] = "wayland";
    options.env["WAYLAND_DEBUG"] = "client";
    options.env["HOME"] = folder.Path().string();
    options.env["XDG_CONFIG_HOME"] = folder / "config";
    options.env["XDG_CACHE_HOME"] = folder / "cache";
    options.stdoutPath = folder / "zenity.out";
    options.stderrPath = folder / "zenity.log";
    std::unique_ptr<ChildProcess> zenity = ChildProcess::Launch(options, &error);
    ASSERT_TRUE(zenity) << error;

    // Shown once it has described its window, and the screen shows it
    // whole: its list's white (a shade off while it has no keyboard, under
    // Weston), which no desktop here has, and which a window still fading in
    // (mutter's animation) does not show yet.
    std::optional<Area> window;
    Surface screen = compositor->ScreenshotWhen(
        [&](cairo_surface_t* screen) {
            window = ChangedArea(desktop.get(), screen);
            return ReadFile(folder / "zenity.log").find(".set_title(") != std::string::npos &&
                   window && window->width >= 200 && window->height >= 200 &&
                   CountWhitish(screen, *window) >= 10000;
        },
        Deadline(kWait));
    if (!screen) {
        if (Surface last = compositor->Screenshot())
            SavePng(last.get(),
                    std::string(E2E_OUTPUT_DIR) + "/zenity-wayland-" + GetParam().name + ".png");
    }
    ASSERT_TRUE(screen) << "zenity's window did not show whole (the screen is kept as "
                        << "zenity-wayland-" << GetParam().name << ".png)";
    SavePng(screen.get(),
            std::string(E2E_OUTPUT_DIR) + "/zenity-wayland-" + GetParam().name + ".png");
    const std::string log = ReadFile(folder / "zenity.log");
    EXPECT_NE(log.find(".get_toplevel(new id xdg_toplevel@"), std::string::npos);
    EXPECT_NE(log.find(".set_title(\"Baseline\")"), std::string::npos);
    if (Sway* sway = dynamic_cast<Sway*>(compositor.get())) {
        const std::vector<SwayView> views = sway->Views();
        ASSERT_EQ(views.size(), 1u);
        EXPECT_EQ(views[0].title, "Baseline");
        EXPECT_EQ(views[0].shell, "xdg_shell");
    }

    if (const char* why = GetParam().noInput)
        GTEST_SKIP() << why;
    const double scale = GetParam().scale;
    // The middle of its list, the white.
    int left = window->x + window->width, right = window->x, top = window->y + window->height,
        bottom = window->y;
    for (int py = window->y; py < window->y + window->height; py++) {
        for (int px = window->x; px < window->x + window->width; px++) {
            if (IsWhitish(PixelAt(screen.get(), px, py))) {
                left = std::min(left, px), right = std::max(right, px);
                top = std::min(top, py), bottom = std::max(bottom, py);
            }
        }
    }
    const int x = static_cast<int>((left + right) / 2 / scale);
    const int y = static_cast<int>((top + bottom) / 2 / scale);
    ASSERT_TRUE(compositor->Click(x, y));
    if (GetParam().compositor == Compositor::Sway) {
        // GTK 3 takes no key of wtype's virtual keyboards (Moravel does):
        // under sway a double click chooses the row instead, and only the
        // click is proven on GTK.
        ASSERT_TRUE(compositor->Click(x, y));
    } else {
        ASSERT_TRUE(compositor->Type({"Return"}));
    }
    ASSERT_TRUE(zenity->WaitExit(kWait))
        << "the row was not chosen: " << ReadFile(folder / "zenity.log");
    EXPECT_EQ(zenity->ExitCode(), 0) << ReadFile(folder / "zenity.log");
    const std::string chosen = ReadFile(folder / "zenity.out");
    EXPECT_EQ(chosen.rfind("Row ", 0), 0u) << "no row chosen: " << chosen;
    EXPECT_NE(chosen, "Row 1\n") << "the click did not reach it";
}

INSTANTIATE_TEST_SUITE_P(Desktops, WaylandGtkBaselineTest,
                         ::testing::ValuesIn(WaylandEnvironments()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
