// The real program as a native Wayland client, under real compositors run
// headless: sway at each scale of a table, with the same checks at each, and
// Weston for what it lets a test see. No compositor runs Xwayland, and the
// program is given no DISPLAY, so only a native window can pass. Each
// environment's screenshot is kept in the build folder as
// moravel-wayland-<name>.png for a developer to look at.
#include <gtest/gtest.h>

#include "FolderWatch.h"
#include "MoravelScreen.h"
#include "MoravelSessionTest.h"
#include "ProgramUnderTest.h"
#include "Sway.h"
#include "TempFolder.h"
#include "Weston.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Moravel's content in platform pixels.
constexpr int kWidth = 316;
constexpr int kHeight = 161;

struct WaylandDesktop {
    const char* name;
    int scale;
};

void PrintTo(const WaylandDesktop& desktop, std::ostream* out) {
    *out << desktop.name;
}

bool IsMoravel(const SwayView& view) {
    return view.appId == "moravel";
}

const SwayView* FindMoravel(const std::vector<SwayView>& views) {
    for (const SwayView& view : views) {
        if (IsMoravel(view))
            return &view;
    }
    return nullptr;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A picture taken at `scale`, brought back to platform pixels.
Surface AtPlatformSize(cairo_surface_t* picture, int scale) {
    Surface scaled(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight));
    cairo_t* cr = cairo_create(scaled.get());
    cairo_scale(cr, 1.0 / scale, 1.0 / scale);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    return scaled;
}

// The part of `screen` at (x, y) of Moravel's content size.
Surface Crop(cairo_surface_t* screen, int x, int y) {
    Surface part(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight));
    cairo_t* cr = cairo_create(part.get());
    cairo_set_source_surface(cr, screen, -x, -y);
    cairo_paint(cr);
    cairo_destroy(cr);
    return part;
}

// Where the compositor put Moravel's content on `screen`, found by what it
// shows; nothing when it shows nowhere.
std::optional<Point> FindMoravelOn(cairo_surface_t* screen) {
    const int width = cairo_image_surface_get_width(screen);
    const int height = cairo_image_surface_get_height(screen);
    for (int y = 0; y + kHeight <= height; y++) {
        for (int x = 0; x + kWidth <= width; x++) {
            // The buttons' light faces first: few places have all three.
            bool buttons = true;
            for (int left : kButtonLefts)
                buttons = buttons &&
                          IsGrey(PixelAt(screen, x + left + 8, y + kButtonTop + 8), 0xd0, 0xf4);
            if (buttons && ShowsAllControls(Crop(screen, x, y).get()))
                return Point{x, y};
        }
    }
    return std::nullopt;
}

class MoravelWaylandTest : public ::testing::TestWithParam<WaylandDesktop> {
protected:
    void SetUp() override {
        std::string missing;
        if (!Sway::Installed(&missing))
            GTEST_SKIP() << "not installed: " << missing;
        fs::create_directories(fFolder / "boot/home/config/settings/kernel/drivers");
        std::string error;
        fSway = Sway::Start(fFolder.Path(), {GetParam().scale}, &error);
        ASSERT_TRUE(fSway) << error;
        fProgram = Launch("first");
        ASSERT_TRUE(fProgram);
        std::optional<std::vector<SwayView>> views = fSway->WaitForViews(
            [](const std::vector<SwayView>& views) {
                const SwayView* moravel = FindMoravel(views);
                return moravel != nullptr && moravel->focused;
            },
            Deadline(kWait));
        ASSERT_TRUE(views) << "no focused window: " << Stderr("first");
        fView = *FindMoravel(*views);
    }

    std::unique_ptr<ChildProcess> Launch(
        const std::string& name,
        const std::map<std::string, std::optional<std::string>>& env = {}) {
        LaunchOptions options;
        options.argv = {ProgramUnderTest(MORAVEL_BINARY)};
        options.env = fSway->ClientEnv();
        options.env["MORAVEL_BOOT"] = fFolder / "boot";
        for (const auto& [key, value] : env)
            options.env[key] = value;
        options.stderrPath = fFolder / (name + ".stderr");
        std::string error;
        std::unique_ptr<ChildProcess> process = ChildProcess::Launch(options, &error);
        EXPECT_TRUE(process) << error;
        return process;
    }

    std::string Stderr(const std::string& name) const {
        return ReadFile(fFolder / (name + ".stderr"));
    }

    std::optional<std::string> Settings() const {
        const fs::path path = fFolder.Path().string() + kSettingsFile;
        if (!fs::exists(path))
            return std::nullopt;
        return ReadFile(path);
    }

    void ExpectEndsWithZero() {
        ASSERT_TRUE(fProgram->WaitExit(kWait)) << "still running";
        EXPECT_TRUE(fProgram->ExitedNormally()) << Stderr("first");
        EXPECT_EQ(fProgram->ExitCode(), 0) << Stderr("first");
    }

    kit::test::TempFolder fFolder;
    std::unique_ptr<Sway> fSway;
    std::unique_ptr<ChildProcess> fProgram;
    SwayView fView;
};

TEST_P(MoravelWaylandTest, ShowsANativeWindowNamedForItsDesktopEntry) {
    EXPECT_EQ(fView.shell, "xdg_shell");
    EXPECT_EQ(fView.title, "Moravel");
    // The desktop entry's name, by which the compositor finds the icon.
    EXPECT_EQ(fView.appId + ".desktop", fs::path(DESKTOP_ENTRY).filename().string());
    // The platform's size on every scale: the compositor's units are those.
    EXPECT_EQ(fView.width, kWidth);
    EXPECT_EQ(fView.height, kHeight);

    // The compositor may show the window a frame after its tree has it.
    Surface picture = fSway->CaptureWhen(
        fView.x, fView.y, fView.width, fView.height,
        [](cairo_surface_t* picture) {
            return ShowsAllControls(AtPlatformSize(picture, GetParam().scale).get());
        },
        Deadline(kWait));
    ASSERT_TRUE(picture) << "the controls did not show";
    SavePng(picture.get(),
            std::string(E2E_OUTPUT_DIR) + "/moravel-wayland-" + GetParam().name + ".png");
    // Drawn at the output's scale, not scaled up by the compositor.
    EXPECT_EQ(cairo_image_surface_get_width(picture.get()), kWidth * GetParam().scale);
    EXPECT_EQ(cairo_image_surface_get_height(picture.get()), kHeight * GetParam().scale);
}

TEST_P(MoravelWaylandTest, KeysPickARowAndSaveWritesIt) {
    // Each run of wtype brings a keymap of its own.
    ASSERT_TRUE(fSway->Type({"Tab", "End"}));
    ASSERT_TRUE(fSway->Type({"Up", "Up", "Up", "Up"}));
    ASSERT_TRUE(fSway->Type({"Tab", "Return"}));
    ExpectEndsWithZero();
    EXPECT_EQ(Settings(), kRowSevenSettings);
}

TEST_P(MoravelWaylandTest, TheAboutBoxIsAWindowOfItsOwnThatEnterDismisses) {
    // The logo is the last control that Tab reaches.
    ASSERT_TRUE(fSway->Type({"Tab", "Tab", "Tab", "Tab", "Tab", "space"}));
    // The box takes the keyboard from the window it belongs to.
    const SwayView main = fView;
    std::optional<std::vector<SwayView>> views = fSway->WaitForViews(
        [&main](const std::vector<SwayView>& views) {
            int boxes = 0;
            for (const SwayView& view : views) {
                const bool isMain = view.x == main.x && view.y == main.y;
                if (IsMoravel(view) && !isMain && view.focused)
                    boxes++;
            }
            return std::count_if(views.begin(), views.end(), IsMoravel) == 2 && boxes == 1;
        },
        Deadline(kWait));
    ASSERT_TRUE(views) << "no about box with the keyboard: " << Stderr("first");
    for (const SwayView& view : *views)
        EXPECT_EQ(view.shell, "xdg_shell") << view.title;

    ASSERT_TRUE(fSway->Type({"Return"}));
    views = fSway->WaitForViews(
        [](const std::vector<SwayView>& views) {
            const SwayView* moravel = FindMoravel(views);
            return std::count_if(views.begin(), views.end(), IsMoravel) == 1 && moravel->focused;
        },
        Deadline(kWait));
    ASSERT_TRUE(views) << "the about box stayed, or the window did not get the keyboard back";
    EXPECT_EQ(FindMoravel(*views)->title, "Moravel");
    EXPECT_FALSE(fProgram->WaitExit(std::chrono::milliseconds(0))) << Stderr("first");
}

TEST_P(MoravelWaylandTest, TheCompositorsCloseEndsItWithoutSaving) {
    ASSERT_TRUE(fSway->Command("[app_id=moravel] kill"));
    ExpectEndsWithZero();
    EXPECT_FALSE(Settings());
}

TEST_P(MoravelWaylandTest, ASecondLaunchBringsTheFirstWindowForward) {
    std::string missing;
    if (!Weston::Installed(&missing))
        GTEST_SKIP() << "not installed: " << missing << ", whose programs take the focus";
    // Another program's window takes the focus.
    LaunchOptions other;
    other.argv = {"weston-flower"};
    other.env = fSway->ClientEnv();
    std::string error;
    std::unique_ptr<ChildProcess> flower = ChildProcess::Launch(other, &error);
    ASSERT_TRUE(flower) << error;
    ASSERT_TRUE(fSway->WaitForViews(
        [](const std::vector<SwayView>& views) {
            const SwayView* moravel = FindMoravel(views);
            return views.size() == 2 && moravel != nullptr && !moravel->focused;
        },
        Deadline(kWait)))
        << "the other window did not take the focus";

    std::unique_ptr<ChildProcess> second = Launch("second");
    ASSERT_TRUE(second);
    ASSERT_TRUE(second->WaitExit(kWait)) << "the second launch stayed";
    EXPECT_EQ(second->ExitCode(), 0) << Stderr("second");
    std::optional<std::vector<SwayView>> views = fSway->WaitForViews(
        [](const std::vector<SwayView>& views) {
            const SwayView* moravel = FindMoravel(views);
            return moravel != nullptr && moravel->focused;
        },
        Deadline(kWait));
    ASSERT_TRUE(views) << "the first window did not come forward";
    EXPECT_EQ(std::count_if(views->begin(), views->end(), IsMoravel), 1);
    flower->Terminate(kWait / 4);
}

TEST_P(MoravelWaylandTest, LosingTheCompositorEndsItWithAMessage) {
    fSway->Kill();
    ASSERT_TRUE(fProgram->WaitExit(kWait)) << "still running without a compositor";
    EXPECT_NE(fProgram->ExitCode(), 0);
    EXPECT_NE(Stderr("first").find("Wayland compositor"), std::string::npos) << Stderr("first");
}

// Weston, with its desktop shell: it offers neither server-side decorations
// nor a virtual keyboard, nor a way to ask for its windows, so what the
// program asked of it is read from the program's own protocol log.
class MoravelWestonTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string missing;
        if (!Weston::Installed(&missing))
            GTEST_SKIP() << "not installed: " << missing;
        fs::create_directories(fFolder / "boot/home/config/settings/kernel/drivers");
        std::string error;
        fWeston = Weston::Start(fFolder.Path(), &error);
        ASSERT_TRUE(fWeston) << error;
        LaunchOptions options;
        options.argv = {ProgramUnderTest(MORAVEL_BINARY)};
        options.env = fWeston->ClientEnv();
        options.env["MORAVEL_BOOT"] = fFolder / "boot";
        options.env["WAYLAND_DEBUG"] = "client";
        options.stderrPath = fFolder.Path() / "program" / "stderr";
        fs::create_directories(fFolder.Path() / "program");
        fProgram = ChildProcess::Launch(options, &error);
        ASSERT_TRUE(fProgram) << error;
        // Shown once a frame is committed after the window was described.
        FolderWatch log(fFolder.Path() / "program");
        ASSERT_TRUE(log.Valid());
        ASSERT_TRUE(log.WaitUntil(
            [&] {
                const std::string text = Stderr();
                const size_t described = text.find(".set_app_id(");
                const size_t attached = text.find(".attach(wl_buffer@", described);
                return described != std::string::npos && attached != std::string::npos &&
                       text.find(".commit()", attached) != std::string::npos;
            },
            Deadline(kWait)))
            << "no frame: " << Stderr();
    }

    std::string Stderr() const { return ReadFile(fFolder.Path() / "program" / "stderr"); }

    kit::test::TempFolder fFolder;
    std::unique_ptr<Weston> fWeston;
    std::unique_ptr<ChildProcess> fProgram;
};

TEST_F(MoravelWestonTest, ShowsANativeWindowNamedForItsDesktopEntry) {
    const std::string log = Stderr();
    EXPECT_NE(log.find("xdg_wm_base@"), std::string::npos) << "no desktop window";
    EXPECT_NE(log.find(".set_title(\"Moravel\")"), std::string::npos);
    const std::string appId = fs::path(DESKTOP_ENTRY).stem().string();
    EXPECT_NE(log.find(".set_app_id(\"" + appId + "\")"), std::string::npos);

    Surface screen = fWeston->ScreenshotWhen(
        [](cairo_surface_t* screen) { return FindMoravelOn(screen).has_value(); }, Deadline(kWait));
    ASSERT_TRUE(screen) << "the window's controls showed nowhere";
    SavePng(screen.get(), std::string(E2E_OUTPUT_DIR) + "/moravel-wayland-Weston.png");
}

TEST_F(MoravelWestonTest, LosingTheCompositorEndsItWithAMessage) {
    fWeston->Kill();
    ASSERT_TRUE(fProgram->WaitExit(kWait)) << "still running without a compositor";
    EXPECT_NE(fProgram->ExitCode(), 0);
    EXPECT_NE(Stderr().find("lost the connection to the Wayland compositor"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sway, MoravelWaylandTest,
                         ::testing::Values(WaylandDesktop{"Scale1", 1},
                                           WaylandDesktop{"Scale2", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
