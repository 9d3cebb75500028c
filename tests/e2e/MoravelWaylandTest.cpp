// The real program as a native Wayland client, under each real compositor of
// the table (WaylandEnvironment.h), with the same checks in each where the
// compositor allows them. No compositor runs Xwayland, and the program is
// given no DISPLAY, so only a native window can pass. Each environment's
// screen is kept in the build folder as moravel-wayland-<name>.png for a
// developer to look at.
#include <gtest/gtest.h>

#include "AccessibilityBus.h"
#include "AtspiProbe.h"
#include "FolderWatch.h"
#include "MoravelScreen.h"
#include "MoravelSessionTest.h"
#include "ProgramUnderTest.h"
#include "Sway.h"
#include "TempFolder.h"
#include "WaylandEnvironment.h"
#include "WaylandPictures.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>

namespace e2e {
namespace {

namespace fs = std::filesystem;
using kit::test::ReadFile;

// What the program writes for row 4, "800 x 600 x 8".
const char kRowFourSettings[] = "# This VESA mode was set by Moravel 1.1\nmode 800 600 8\n";

// The launcher's window is all of one colour (wayland/launcher.py).
constexpr uint32_t kLauncherColour = 0xff00ff;

bool IsMoravel(const SwayView& view) {
    return view.appId == "moravel";
}

// The main window, by its title; the about box has another.
const SwayView* FindMoravel(const std::vector<SwayView>& views) {
    for (const SwayView& view : views) {
        if (IsMoravel(view) && view.title == "Moravel")
            return &view;
    }
    return nullptr;
}

class MoravelWaylandTest : public ::testing::TestWithParam<WaylandEnvironment> {
protected:
    void SetUp() override {
        std::string missing;
        if (!Installed(GetParam(), &missing))
            GTEST_SKIP() << "not installed: " << missing;
        fs::create_directories(fFolder / "boot/home/config/settings/kernel/drivers");
        fs::create_directories(fFolder / "logs");
        std::string error;
        fCompositor = StartCompositor(GetParam(), fFolder.Path(), &error);
        ASSERT_TRUE(fCompositor) << error;
        fSway = dynamic_cast<Sway*>(fCompositor.get());
        fProgram = Launch("first");
        ASSERT_TRUE(fProgram);
        ASSERT_TRUE(AwaitMainWindow()) << "the window's controls did not show: " << Log("first");
    }

    // The program's protocol log, with what it says, is its standard error.
    std::unique_ptr<ChildProcess> Launch(
        const std::string& name,
        const std::map<std::string, std::optional<std::string>>& env = {}) {
        LaunchOptions options;
        options.argv = {ProgramUnderTest(MORAVEL_BINARY)};
        options.env = fCompositor->ClientEnv();
        options.env["MORAVEL_BOOT"] = fFolder / "boot";
        options.env["WAYLAND_DEBUG"] = "client";
        for (const auto& [key, value] : env)
            options.env[key] = value;
        options.stderrPath = fFolder / ("logs/" + name);
        std::string error;
        std::unique_ptr<ChildProcess> process = ChildProcess::Launch(options, &error);
        EXPECT_TRUE(process) << error;
        return process;
    }

    std::string Log(const std::string& name) const { return ReadFile(fFolder / ("logs/" + name)); }

    // Waits until the main window shows all its controls (and, under sway,
    // has the keyboard when `focused`), and notes where. Under sway its
    // place comes from the tree, read again at each look (the window moves
    // down once sway gives it its title bar), elsewhere from the screen.
    bool AwaitMainWindow(bool focused = true) {
        const double scale = GetParam().scale;
        std::optional<Point> origin;
        if (fSway != nullptr) {
            std::optional<std::vector<SwayView>> views = fSway->WaitForViews(
                [focused](const std::vector<SwayView>& views) {
                    const SwayView* moravel = FindMoravel(views);
                    return moravel != nullptr && (moravel->focused || !focused);
                },
                Deadline(kWait));
            if (!views)
                return false;
        }
        fScreen = fCompositor->ScreenshotWhen(
            [&](cairo_surface_t* screen) {
                if (fSway == nullptr) {
                    origin = FindMoravelOn(screen);
                } else {
                    const std::vector<SwayView> views = fSway->Views();
                    if (const SwayView* moravel = FindMoravel(views)) {
                        fView = *moravel;
                        origin = Point{fView.x, fView.y};
                    }
                }
                return origin && ShowsAllControls(ContentAt(screen, *origin, scale).get());
            },
            Deadline(kWait));
        if (!fScreen)
            return false;
        fOrigin = *origin;
        return true;
    }

    Area MainWindow() const { return Area{fOrigin.x, fOrigin.y, kContentWidth, kContentHeight}; }

    // Clicks a point of the main window's content.
    bool ClickAt(Point where) {
        return fCompositor->Click(fOrigin.x + where.x, fOrigin.y + where.y);
    }

    // Waits until the main window shows `condition` of its content.
    bool WaitForContent(const std::function<bool(cairo_surface_t*)>& condition) {
        fScreen = fCompositor->ScreenshotWhen(
            [&](cairo_surface_t* screen) {
                return condition(ContentAt(screen, fOrigin, GetParam().scale).get());
            },
            Deadline(kWait));
        return fScreen != nullptr;
    }

    std::optional<std::string> Settings() const {
        const fs::path path = fFolder.Path().string() + kSettingsFile;
        if (!fs::exists(path))
            return std::nullopt;
        return ReadFile(path);
    }

    void ExpectEndsWithZero() {
        ASSERT_TRUE(fProgram->WaitExit(kWait)) << "still running";
        EXPECT_TRUE(fProgram->ExitedNormally()) << Log("first");
        EXPECT_EQ(fProgram->ExitCode(), 0) << Log("first");
    }

    kit::test::TempFolder fFolder;
    std::unique_ptr<WaylandCompositor> fCompositor;
    Sway* fSway = nullptr;  // the compositor, when it is sway
    std::unique_ptr<ChildProcess> fProgram;
    SwayView fView;   // the main window in sway's tree
    Point fOrigin{};  // of the main window's content, in the compositor's units
    Surface fScreen;  // the last look at the screen
};

TEST_P(MoravelWaylandTest, ShowsANativeWindowNamedForItsDesktopEntry) {
    SavePng(fScreen.get(),
            std::string(E2E_OUTPUT_DIR) + "/moravel-wayland-" + GetParam().name + ".png");
    const std::string appId = fs::path(DESKTOP_ENTRY).stem().string();
    const std::string log = Log("first");
    EXPECT_NE(log.find(".get_toplevel(new id xdg_toplevel@"), std::string::npos)
        << "no desktop window";
    EXPECT_NE(log.find(".set_title(\"Moravel\")"), std::string::npos);
    // The desktop entry's name, by which the compositor finds the icon.
    EXPECT_NE(log.find(".set_app_id(\"" + appId + "\")"), std::string::npos);
    if (!GetParam().listsWindows)
        return;
    EXPECT_EQ(fView.shell, "xdg_shell");
    EXPECT_EQ(fView.title, "Moravel");
    EXPECT_EQ(fView.appId, appId);
    // The platform's size on every scale: the compositor's units are those.
    EXPECT_EQ(fView.width, kContentWidth);
    EXPECT_EQ(fView.height, kContentHeight);
}

TEST_P(MoravelWaylandTest, DrawsAtTheWholeScaleTheCompositorTells) {
    // Its buffers are as many pixels as the scale says, and marked so: the
    // compositor shows them at their size, or scales them down (sway at
    // 1.5), never up. The picture, brought back to platform pixels, shows
    // every control (AwaitMainWindow).
    const int scale = GetParam().clientScale;
    const std::string log = Log("first");
    const std::string size = ", " + std::to_string(kContentWidth * scale) + ", " +
                             std::to_string(kContentHeight * scale) + ", ";
    EXPECT_TRUE(std::regex_search(
        log, std::regex("create_buffer\\(new id wl_buffer@[0-9]+, [0-9]+" + size)))
        << "no buffer of " << kContentWidth * scale << " x " << kContentHeight * scale;
    const std::regex marked("set_buffer_scale\\(([0-9]+)\\)");
    int marks = 0;
    for (auto mark = std::sregex_iterator(log.begin(), log.end(), marked);
         mark != std::sregex_iterator(); ++mark, ++marks)
        EXPECT_EQ((*mark)[1].str(), std::to_string(scale));
    if (scale > 1) {
        EXPECT_GT(marks, 0) << "its buffers are not marked as drawn at " << scale;
    }
}

TEST_P(MoravelWaylandTest, AClickOnARowThenOnSaveWritesIt) {
    if (const char* why = GetParam().noInput)
        GTEST_SKIP() << why;
    ASSERT_TRUE(ClickAt(kRowFourUnscrolled));
    ASSERT_TRUE(ClickAt(kSaveButton));
    ExpectEndsWithZero();
    EXPECT_EQ(Settings(), kRowFourSettings);
}

TEST_P(MoravelWaylandTest, KeysPickARowAndPressSave) {
    if (const char* why = GetParam().noInput)
        GTEST_SKIP() << why;
    // Each run of wtype brings a keymap of its own.
    ASSERT_TRUE(fCompositor->Type({"Tab", "End"}));
    ASSERT_TRUE(fCompositor->Type({"Up", "Up", "Up", "Up"}));
    ASSERT_TRUE(fCompositor->Type({"Tab", "Return"}));
    ExpectEndsWithZero();
    EXPECT_EQ(Settings(), kRowSevenSettings);
}

TEST_P(MoravelWaylandTest, TheAboutBoxIsAWindowOfItsOwnThatHoldsBackTheMainOne) {
    if (const char* why = GetParam().noInput)
        GTEST_SKIP() << why;
    ASSERT_TRUE(ClickAt(kLogo));
    if (fSway != nullptr) {
        // sway centres the box over the window, hiding it: the window goes
        // to the screen's top left, the box to its bottom right.
        ASSERT_TRUE(fSway->WaitForViews(
            [](const std::vector<SwayView>& views) {
                const SwayView* main = FindMoravel(views);
                return std::count_if(views.begin(), views.end(), IsMoravel) == 2 &&
                       main != nullptr && !main->focused;
            },
            Deadline(kWait)))
            << "no about box with the keyboard: " << Log("first");
        const double scale = GetParam().scale;
        ASSERT_TRUE(fSway->Command("move position " + std::to_string(int(1024 / scale) - 340) +
                                   " " + std::to_string(int(768 / scale) - 195)));
        ASSERT_TRUE(fSway->Command("[title=\"^Moravel$\"] move position 0 0"));
        ASSERT_TRUE(fSway->WaitForViews(
            [](const std::vector<SwayView>& views) {
                const SwayView* main = FindMoravel(views);
                return main != nullptr && main->x < 10 && main->y < 40;
            },
            Deadline(kWait)));
        ASSERT_TRUE(AwaitMainWindow(false));
    }
    std::optional<Point> box;
    fScreen = fCompositor->ScreenshotWhen(
        [&](cairo_surface_t* screen) {
            box = FindAboutBoxOn(screen, GetParam().scale, MainWindow());
            return box.has_value();
        },
        Deadline(kWait));
    ASSERT_TRUE(box) << "no about box showed: " << Log("first");
    SavePng(fScreen.get(),
            std::string(E2E_OUTPUT_DIR) + "/moravel-wayland-" + GetParam().name + "-about.png");
    // A window of its own, that belongs to the main one.
    const std::string log = Log("first");
    EXPECT_TRUE(
        std::regex_search(log, std::regex("xdg_toplevel@[0-9]+\\.set_parent\\(xdg_toplevel@")))
        << "the box names no parent";
    if (GetParam().listsWindows) {
        const std::vector<SwayView> views = fSway->Views();
        EXPECT_EQ(std::count_if(views.begin(), views.end(), IsMoravel), 2);
        for (const SwayView& view : views)
            EXPECT_EQ(view.shell, "xdg_shell") << view.title;
    }
    ASSERT_TRUE(ShowsAllControls(ContentAt(fScreen.get(), fOrigin, GetParam().scale).get()))
        << "the about box hides the window";

    // Held back: a click on Cancel does nothing, now or once the box is gone.
    ASSERT_TRUE(ClickAt(kCancelButton));
    // The box may have lost the keyboard to that click: a click on it gives
    // it back, and Enter dismisses it.
    ASSERT_TRUE(fCompositor->Click(box->x, box->y));
    ASSERT_TRUE(fCompositor->Type({"Return"}));
    fScreen = fCompositor->ScreenshotWhen(
        [&](cairo_surface_t* screen) {
            return !FindAboutBoxOn(screen, GetParam().scale, MainWindow());
        },
        Deadline(kWait));
    ASSERT_TRUE(fScreen) << "the about box stayed";
    // Input that comes after the box is gone acts, and the click on Cancel
    // came before it: had it waited, the program would have ended by now.
    ASSERT_TRUE(ClickAt(kRowFourUnscrolled));
    ASSERT_TRUE(WaitForContent([](cairo_surface_t* content) {
        return RowHighlighted(content, kRowFourUnscrolled.y);
    })) << Log("first");
    EXPECT_FALSE(fProgram->HasExited()) << Log("first");

    ASSERT_TRUE(ClickAt(kCancelButton));
    ExpectEndsWithZero();
    EXPECT_FALSE(Settings());
}

TEST_P(MoravelWaylandTest, HasATitleBarWithAClose) {
    if (!GetParam().clientDecorations) {
        // The compositor draws them, as the program asks.
        EXPECT_NE(Log("first").find("zxdg_toplevel_decoration_v1@"), std::string::npos);
        EXPECT_TRUE(std::regex_search(
            Log("first"), std::regex("zxdg_toplevel_decoration_v1@[0-9]+\\.set_mode\\(2\\)")));
        return;
    }
    // The program draws its own, right above its content.
    const std::optional<TitleBar> bar = FindTitleBarAbove(fScreen.get(), fOrigin);
    SavePng(fScreen.get(),
            std::string(E2E_OUTPUT_DIR) + "/moravel-wayland-" + GetParam().name + "-title-bar.png");
    ASSERT_TRUE(bar) << "no title bar above the window's content, at " << fOrigin.x << ", "
                     << fOrigin.y;
}

TEST_P(MoravelWaylandTest, ItsCloseEndsItWithoutSaving) {
    if (fSway != nullptr) {
        ASSERT_TRUE(fSway->Command("[app_id=moravel] kill"));
    } else {
        // The close button of the title bar the program draws.
        if (const char* why = GetParam().noInput)
            GTEST_SKIP() << why;
        const std::optional<TitleBar> bar = FindTitleBarAbove(fScreen.get(), fOrigin);
        ASSERT_TRUE(bar) << "no title bar, and so no close button";
        ASSERT_TRUE(fCompositor->Click(bar->closeButton.x, bar->closeButton.y));
    }
    ExpectEndsWithZero();
    EXPECT_FALSE(Settings());
}

TEST_P(MoravelWaylandTest, ASecondLaunchBringsTheFirstWindowForward) {
    if (!GetParam().activation)
        GTEST_SKIP() << "no xdg-activation, by which a window is brought forward";
    if (const char* why = GetParam().noInput)
        GTEST_SKIP() << why;
    // A launcher's window takes the focus; clicked, it hands out the token
    // of that click, as a desktop's launcher gives the program it starts.
    LaunchOptions options;
    options.argv = {"/usr/bin/python3", LAUNCHER_SCRIPT};
    options.env = fCompositor->ClientEnv();
    options.env["GDK_BACKEND"] = "wayland";
    options.stdoutPath = fFolder / "launcher/token";
    options.stderrPath = fFolder / "launcher/log";
    fs::create_directories(fFolder / "launcher");
    std::string error;
    std::unique_ptr<ChildProcess> launcher = ChildProcess::Launch(options, &error);
    ASSERT_TRUE(launcher) << error;
    std::optional<Point> launcherWindow;
    fScreen = fCompositor->ScreenshotWhen(
        [&](cairo_surface_t* screen) {
            launcherWindow = FindColourOn(screen, kLauncherColour, GetParam().scale);
            return launcherWindow.has_value();
        },
        Deadline(kWait));
    ASSERT_TRUE(fScreen) << "the launcher did not show: " << ReadFile(fFolder / "launcher/log");
    // The pointer stays on the launcher, as a user's does.
    ASSERT_TRUE(fCompositor->Click(launcherWindow->x, launcherWindow->y, false));
    FolderWatch tokens(fFolder / "launcher");
    ASSERT_TRUE(tokens.WaitUntil(
        [&] { return ReadFile(fFolder / "launcher/token").find('\n') != std::string::npos; },
        Deadline(kWait)))
        << "the launcher gave no token: " << ReadFile(fFolder / "launcher/log");
    std::string token = ReadFile(fFolder / "launcher/token");
    token.erase(token.find('\n'));

    std::unique_ptr<ChildProcess> second = Launch("second", {{"XDG_ACTIVATION_TOKEN", token}});
    ASSERT_TRUE(second);
    ASSERT_TRUE(second->WaitExit(kWait)) << "the second launch stayed";
    EXPECT_EQ(second->ExitCode(), 0) << Log("second");
    // The running window comes forward, on its own thread, with the token
    // the launcher gave the second launch: the user's click is what brings
    // it.
    FolderWatch logs(fFolder / "logs");
    EXPECT_TRUE(logs.WaitUntil(
        [&] { return Log("first").find(".activate(\"" + token + "\"") != std::string::npos; },
        Deadline(kWait)))
        << "the launch's token was not used";
    // Forward: in full view, and with the keyboard, whose Tab moves the
    // focus to another control, which shows.
    Surface before;
    ASSERT_TRUE(WaitForContent([&](cairo_surface_t* content) {
        before = Surface(cairo_surface_reference(content));
        return ShowsAllControls(content);
    })) << "the first window is not in full view";
    ASSERT_TRUE(fCompositor->Type({"Tab"}));
    EXPECT_TRUE(WaitForContent([&](cairo_surface_t* content) {
        return ShowsAllControls(content) && ChangedArea(before.get(), content);
    })) << "the first window did not get the keyboard";
    if (GetParam().listsWindows) {
        const std::vector<SwayView> views = fSway->Views();
        EXPECT_EQ(std::count_if(views.begin(), views.end(), IsMoravel), 1);
    }
    launcher->Terminate(kWait / 4);
}

// However the compositor decorates windows, and whether it can bring one
// forward, a later launch hands over to the running one and ends, with 0,
// each time, without a window of its own.
TEST_P(MoravelWaylandTest, ALaterLaunchHandsOverAndEndsWithZero) {
    for (int launch = 0; launch < 5; launch++) {
        const std::string name = "later" + std::to_string(launch);
        std::unique_ptr<ChildProcess> later = Launch(name);
        ASSERT_TRUE(later);
        ASSERT_TRUE(later->WaitExit(kWait)) << "launch " << launch << " stayed";
        ASSERT_TRUE(later->ExitedNormally()) << "launch " << launch << " ended by a signal";
        EXPECT_EQ(later->ExitCode(), 0) << Log(name);
        EXPECT_EQ(Log(name).find("xdg_toplevel"), std::string::npos)
            << "launch " << launch << " made a window";
    }
    EXPECT_FALSE(fProgram->WaitExit(milliseconds(0))) << "the running one ended";
}

TEST_P(MoravelWaylandTest, LosingTheCompositorEndsItWithAMessage) {
    fCompositor->Kill();
    ASSERT_TRUE(fProgram->WaitExit(kWait)) << "still running without a compositor";
    EXPECT_NE(fProgram->ExitCode(), 0);
    EXPECT_NE(Log("first").find("Wayland compositor"), std::string::npos) << Log("first");
}

// A screen reader meets the program on Wayland as on X11: on a session whose
// accessibility bus is on, its client finds the window, the list and the
// buttons. (The session's runtime folder is the bus's, so the compositor is
// named by its socket's whole path.)
TEST(MoravelWaylandAccessibilityTest, AScreenReaderFindsTheWindowAndItsControls) {
    std::string missing;
    if (!Sway::Installed(&missing))
        GTEST_SKIP() << "not installed: " << missing;
    std::string error;
    std::unique_ptr<AccessibilityBus> bus = AccessibilityBus::Start(true, &error);
    ASSERT_TRUE(bus) << error;
    kit::test::TempFolder folder;
    std::unique_ptr<Sway> sway = Sway::Start(folder.Path(), SwayOptions{}, &error);
    ASSERT_TRUE(sway) << error;
    LaunchOptions options;
    options.argv = {ProgramUnderTest(MORAVEL_BINARY)};
    options.env = sway->ClientEnv();
    for (const auto& [name, value] : bus->Environment())
        options.env[name] = value;
    options.env["WAYLAND_DISPLAY"] = sway->SocketPath();
    options.env["MORAVEL_BOOT"] = folder / "boot";
    options.stderrPath = folder / "program.log";
    std::unique_ptr<ChildProcess> program = ChildProcess::Launch(options, &error);
    ASSERT_TRUE(program) << error;

    AtspiProbe probe(ATSPI_PROBE_SCRIPT, bus->Environment(), folder.Path().string());
    std::optional<std::vector<AtspiObject>> tree = probe.Tree("Moravel", kWait, &error);
    ASSERT_TRUE(tree) << error << ReadFile(folder / "program.log");
    auto has = [&](const std::string& role, const std::string& name) {
        return std::any_of(tree->begin(), tree->end(), [&](const AtspiObject& object) {
            return object.role == role && object.name == name;
        });
    };
    EXPECT_TRUE(has("frame", "Moravel"));
    EXPECT_TRUE(has("list", "Modes List"));
    for (const char* button : {"Save", "Save & Reboot", "Cancel", "logo"})
        EXPECT_TRUE(has("push button", button)) << button;
    program->Terminate(kWait / 4);
}

INSTANTIATE_TEST_SUITE_P(Desktops, MoravelWaylandTest, ::testing::ValuesIn(WaylandEnvironments()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
