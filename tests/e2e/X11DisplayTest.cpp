// The X11 display backend against a private Xvfb: what the window manager
// and other clients see of its windows, what it paints, and the input it
// turns into events.
// GoogleTest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "server/KeyCodes.h"
#include "server/X11Display.h"
#include "server/X11StartupNotification.h"
#include "server/X11WindowManager.h"

#include "RecordingListener.h"
#include "XClient.h"
#include "Xvfb.h"

#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <set>

namespace e2e {
namespace {

using kit::InputEvent;
using Type = kit::InputEvent::Type;

const milliseconds kWait(10000);

// 0xRRGGBB of the four quarters of the test picture.
const uint32_t kQuarterColors[4] = {0xff0000, 0x00ff00, 0x0000ff, 0x202020};

// Quarter i lies in column i % 2 and row i / 2. At 316 by 161 a quarter is 158 by 80.5 pixels, so
// the two rows of quarters meet inside pixel row 80, where cairo blends their colours.
Surface MakePicture(int width, int height) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_t* cr = cairo_create(surface.get());
    for (int i = 0; i < 4; i++) {
        const uint32_t color = kQuarterColors[i];
        // Cairo takes channels from 0 to 1; dividing by 255 lets an 8-bit channel such as 0x20
        // come back unchanged in the pixels.
        cairo_set_source_rgb(cr, (color >> 16) / 255.0, ((color >> 8) & 0xff) / 255.0,
                             (color & 0xff) / 255.0);
        cairo_rectangle(cr, (i % 2) * width / 2.0, (i / 2) * height / 2.0, width / 2.0,
                        height / 2.0);
        cairo_fill(cr);
    }
    // This releases the context and its hold on the surface; the surface itself goes to the
    // caller.
    cairo_destroy(cr);
    return surface;
}

// The quarters are worked out from the size of the content itself, so a picture surrounded by
// background, or cut off, does not pass for a whole one.
bool ShowsPicture(cairo_surface_t* content) {
    const int width = cairo_image_surface_get_width(content);
    const int height = cairo_image_surface_get_height(content);
    for (int i = 0; i < 4; i++) {
        const int left = (i % 2) * width / 2;
        const int top = (i / 2) * height / 2;
        // Every corner of every quarter, so that a part left unpainted shows.
        for (int x : {left + 1, left + width / 2 - 2}) {
            // Samples stay a pixel inside the quarter. For 316 by 161 they fall in columns 1, 156,
            // 159 and 314 and in rows 1, 78, 81 and 158, which keeps clear of the blended row 80.
            for (int y : {top + 1, top + height / 2 - 2}) {
                if (PixelAt(content, x, y) != kQuarterColors[i])
                    return false;
            }
        }
    }
    return true;
}

// The base request of these tests: a fixed window of 316 by 161 at (100, 100). Tests change single
// fields of it, and the sizes and places they expect are these numbers written out.
kit::WindowRequest MakeRequest(const std::string& title) {
    kit::WindowRequest request;
    request.title = title;
    request.x = 100;
    request.y = 100;
    request.width = 316;
    request.height = 161;
    request.resizable = false;
    request.zoomable = false;
    request.instanceName = "moravel";
    request.className = "Moravel";
    return request;
}

// Each test gets a server of its own and two connections to it: fDisplay is the backend under
// test, and fClient is the other client that looks at its windows from outside. Both live in this
// process, so the windows carry the test's own process id.
class X11DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        fServer = Xvfb::Start(&error);
        ASSERT_TRUE(fServer) << error;
        fClient = XClient::Connect(fServer->Name(), &error);
        ASSERT_TRUE(fClient) << error;
        fDisplay = kit::OpenX11Display(fServer->Name().c_str(), &error);
        ASSERT_TRUE(fDisplay) << error;
    }

    // Shows a window made from `request` and waits until it is on screen,
    // known by its title as shown (`shown`, when that is not the title).
    Window Show(const kit::WindowRequest& request, kit::DisplayListener* listener,
                kit::display_window_id* id = nullptr, const char* shown = nullptr) {
        const kit::display_window_id made = fDisplay->CreateWindow(request, listener);
        fDisplay->ShowWindow(made);
        // Set before the wait, so the caller has the id even if the window does not appear in
        // time.
        if (id != nullptr)
            *id = made;
        // The match is on the exact title. A title that is altered on its way needs `shown`, or
        // the wait runs out and gives 0, and windows of one test need titles that differ.
        const std::string title = shown != nullptr ? shown : request.title;
        return fClient->WaitForWindow(
            [&](Window window) { return fClient->NetWmName(window) == title; }, kWait);
    }

    // The server hands out atom numbers as it goes, so properties that hold atoms are compared by
    // name. A property without values gives an empty list.
    std::vector<std::string> AtomNames(Window window, const char* property) {
        std::vector<std::string> names;
        for (unsigned long atom : fClient->Property32(window, property))
            names.push_back(fClient->AtomName(atom));
        return names;
    }

    // Members are destroyed in reverse order, so the display and the client disconnect before
    // their server stops.
    std::unique_ptr<Xvfb> fServer;
    std::unique_ptr<XClient> fClient;
    std::unique_ptr<kit::Display> fDisplay;
};

struct HintsCase {
    const char* name;
    bool resizable;
    bool zoomable;
    bool modal;
    const char* title;  // WM_NAME holds Latin-1 titles as such, others as compound text
    const char* shown;  // the title as sent: control characters become spaces
};

void PrintTo(const HintsCase& c, std::ostream* out) {
    *out << c.name;
}

class X11WindowHintsTest : public X11DisplayTest,
                           public ::testing::WithParamInterface<HintsCase> {};

TEST_P(X11WindowHintsTest, WindowCarriesPlaceTitleClassAndHints) {
    const HintsCase& param = GetParam();
    kit::WindowRequest request = MakeRequest(param.title);
    request.resizable = param.resizable;
    request.zoomable = param.zoomable;
    request.modal = param.modal;
    // A modal window belongs to another one.
    RecordingListener parentListener;
    kit::display_window_id parentId = -1;
    // Stays 0 for the cases that are not modal, which is also what a window without an owner
    // reports further down.
    Window parent = 0;
    if (param.modal) {
        parent = Show(MakeRequest("Parent"), &parentListener, &parentId);
        ASSERT_NE(parent, 0u);
        request.transientFor = parentId;
    }
    RecordingListener listener;
    const Window window = Show(request, &listener, nullptr, param.shown);
    ASSERT_NE(window, 0u);

    // No window manager runs here to move or frame the window, so its place must be exactly the
    // one asked for.
    const XClient::Rect rect = fClient->Geometry(window);
    EXPECT_EQ(rect.x, 100);
    EXPECT_EQ(rect.y, 100);
    EXPECT_EQ(rect.width, 316);
    EXPECT_EQ(rect.height, 161);
    EXPECT_EQ(fClient->WmName(window), param.shown);
    EXPECT_EQ(fClient->NetWmName(window), param.shown);
    EXPECT_EQ(fClient->WmClass(window),
              std::make_pair(std::string("moravel"), std::string("Moravel")));
    EXPECT_EQ(fClient->Property32(window, "_NET_WM_PID"),
              std::vector<unsigned long>{static_cast<unsigned long>(getpid())});
    const std::vector<std::string> protocols = AtomNames(window, "WM_PROTOCOLS");
    EXPECT_NE(std::find(protocols.begin(), protocols.end(), "WM_DELETE_WINDOW"), protocols.end());
    EXPECT_EQ(AtomNames(window, "_NET_WM_WINDOW_TYPE"),
              std::vector<std::string>{param.modal ? "_NET_WM_WINDOW_TYPE_DIALOG"
                                                   : "_NET_WM_WINDOW_TYPE_NORMAL"});

    // A window without this hint leaves 0 here, which matches `parent` when the case is not modal.
    Window transientFor = 0;
    XGetTransientForHint(fClient->Raw(), window, &transientFor);
    EXPECT_EQ(transientFor, parent);
    // Every window of the process is led by one window that is never shown,
    // and is in its group; the window takes the focus only when given it.
    const std::vector<unsigned long> leader = fClient->Property32(window, "WM_CLIENT_LEADER");
    // The checks below read leader[0], so anything but one value ends the test here.
    ASSERT_EQ(leader.size(), 1u);
    EXPECT_NE(leader[0], window);
    // The leader names itself as its leader, as the window manager conventions ask of it.
    EXPECT_EQ(fClient->Property32(leader[0], "WM_CLIENT_LEADER"), leader);
    if (parent != 0) {
        EXPECT_EQ(fClient->Property32(parent, "WM_CLIENT_LEADER"), leader);
    }
    // Xlib allocates this structure. The checks between here and XFree do not end the test when
    // they fail, so it is freed either way.
    XWMHints* wmHints = XGetWMHints(fClient->Raw(), window);
    ASSERT_NE(wmHints, nullptr);
    EXPECT_TRUE(wmHints->flags & WindowGroupHint);
    EXPECT_EQ(wmHints->window_group, leader[0]);
    EXPECT_TRUE((wmHints->flags & InputHint) && wmHints->input);
    EXPECT_FALSE(wmHints->flags & XUrgencyHint);
    XFree(wmHints);
    EXPECT_EQ(
        AtomNames(window, "_NET_WM_STATE"),
        param.modal ? std::vector<std::string>{"_NET_WM_STATE_MODAL"} : std::vector<std::string>{});

    std::optional<XSizeHints> hints = fClient->NormalHints(window);
    ASSERT_TRUE(hints);
    // The program's place, which window managers may change, not the user's.
    EXPECT_TRUE(hints->flags & PPosition);
    EXPECT_FALSE(hints->flags & (USPosition | USSize));
    // Static gravity makes the requested place that of the window's content rather than of the
    // frame that a window manager puts around it.
    EXPECT_TRUE(hints->flags & PWinGravity);
    EXPECT_EQ(hints->win_gravity, StaticGravity);
    if (param.resizable) {
        EXPECT_FALSE(hints->flags & (PMinSize | PMaxSize));
    } else {
        ASSERT_EQ(hints->flags & (PMinSize | PMaxSize), PMinSize | PMaxSize);
        EXPECT_EQ(hints->min_width, 316);
        EXPECT_EQ(hints->max_width, 316);
        EXPECT_EQ(hints->min_height, 161);
        EXPECT_EQ(hints->max_height, 161);
    }

    // Motif hints: flags, functions, decorations, input mode, status.
    const std::vector<unsigned long> motif = fClient->Property32(window, "_MOTIF_WM_HINTS");
    const unsigned long kFuncResize = 1 << 1, kFuncMaximize = 1 << 4, kDecorMaximize = 1 << 6;
    // A window that may be resized and zoomed restricts nothing, so it carries no Motif hints at
    // all. Otherwise the functions and the decorations must both tell whether it can be maximized.
    if (param.resizable && param.zoomable) {
        EXPECT_TRUE(motif.empty());
    } else {
        ASSERT_EQ(motif.size(), 5u);
        EXPECT_EQ((motif[1] & kFuncMaximize) != 0, param.zoomable);
        EXPECT_EQ((motif[2] & kDecorMaximize) != 0, param.zoomable);
        EXPECT_EQ((motif[1] & kFuncResize) != 0, param.resizable);
    }
}

// The titles cover both encodings: the middle dot and the U umlaut fit Latin-1, the euro sign does
// not. They also show two rules for control characters. Inside or before the text they become a
// space, as the tab in "Mode\t" does; a run of them at the end is dropped, though a real space
// before it stays, so "Moravel \n" is shown as "Moravel ".
INSTANTIATE_TEST_SUITE_P(
    Kinds, X11WindowHintsTest,
    ::testing::Values(HintsCase{"Fixed", false, false, false, "Moravel \xc2\xb7 \xc3\x9c",
                                "Moravel \xc2\xb7 \xc3\x9c"},
                      HintsCase{"Resizable", true, true, false, "Moravel", "Moravel"},
                      HintsCase{"ResizableNotZoomable", true, false, false,
                                "Mode\t\xe2\x82\xac\x7f", "Mode \xe2\x82\xac"},
                      HintsCase{"ModalAlert", false, false, true, "Moravel \n", "Moravel "},
                      HintsCase{"ControlsInUtf8", false, false, false, "\xc2\x85Mode\r\xc3\xa9",
                                " Mode \xc3\xa9"},
                      HintsCase{"ControlsAtTheEnd", false, false, false,
                                "Mode \xe2\x82\xac\r\n\xc2\x85\x1b", "Mode \xe2\x82\xac"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(X11DisplayTest, ScreenSizeIsTheServers) {
    // Starting from 0 makes a size that was not filled in fail.
    int32 width = 0;
    int32 height = 0;
    fDisplay->GetScreenSize(&width, &height);
    EXPECT_EQ(width, 1024);  // as the harness starts Xvfb
    EXPECT_EQ(height, 768);
}

// Single launch keys on the screen, so every spelling of one must agree, and
// two screens of one server must not.
TEST(X11ScreenNameTest, OneNamePerScreen) {
    // A local prefix ("unix:" or "unix/:") and leading zeros are dropped, while another host's
    // name is kept. The screen is the number given beside the name, so ":44" with screen 0 becomes
    // ":44.0". A negative screen, or a name without a colon followed by a number, gives an empty
    // name.
    const struct {
        const char* display;
        int screen;  // as the opened connection reports it
        const char* name;
    } cases[] = {
        {":44", 0, ":44.0"},
        {":44.0", 0, ":44.0"},
        {":44.1", 1, ":44.1"},
        {"unix:44", 0, ":44.0"},
        {"unix:44.1", 1, ":44.1"},
        {"unix/:44", 0, ":44.0"},
        {"otherhost:44.0", 0, "otherhost:44.0"},
        {"otherhost:44.2", 2, "otherhost:44.2"},
        {"otherhost:44", 0, "otherhost:44.0"},
        {":0120", 0, ":120.0"},
        {"unix:0044.01", 1, ":44.1"},
        {":00", 0, ":0.0"},
        {"[::1]:3", 0, "[::1]:3.0"},
        {":44", -1, ""},
        {"", 0, ""},
        {":", 0, ""},
        {"44", 0, ""},
        {":x", 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.name, kit::X11ScreenName(c.display, c.screen))
            << c.display << " screen " << c.screen;
    }
}

// A window asked for at (x, y) lies all inside the area, as near as it can.
TEST(PlaceInsideTest, AllOfTheWindowInTheArea) {
    // A window that reaches past the far edge is moved back: 320 - 316 gives x = 4 and 240 - 161
    // gives y = 79. One that starts before the area moves to its start, as x = 10 does to 50. When
    // the window is larger than the area the start wins, so its top left part stays visible.
    const struct {
        kit::X11Area area;
        int width, height, x, y;
        int placedX, placedY;
    } cases[] = {
        {{0, 0, 1024, 768}, 316, 161, 100, 100, 100, 100},
        {{0, 0, 320, 240}, 316, 161, 100, 100, 4, 79},
        {{0, 0, 1024, 768}, 948, 483, 300, 300, 76, 285},
        {{0, 24, 1024, 720}, 316, 161, 100, 0, 100, 24},  // below a panel at the top
        {{50, 0, 974, 768}, 316, 161, 10, 700, 50, 607},
        {{0, 0, 200, 100}, 316, 161, 100, 100, 0, 0},  // larger than the area: its top left
    };
    for (const auto& c : cases) {
        // The place is changed through the pointers, so the call works on copies and the message
        // can still print the place asked for.
        int x = c.x;
        int y = c.y;
        kit::PlaceInside(c.area, c.width, c.height, &x, &y);
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.placedX, c.placedY))
            << c.width << "x" << c.height << " at " << c.x << "," << c.y << " in " << c.area.width
            << "x" << c.area.height << "+" << c.area.x << "+" << c.area.y;
    }
}

// Launchers end an id with the time of the click or key that launched the
// program; the remove message quotes the id.
TEST(StartupNotificationTest, TimeAndRemoveMessageOfAnId) {
    // The time is what follows the last "_TIME", so "_TIME12_TIMEx" gives 0 and not 12. It must be
    // digits that fit 32 bits: 4294967295 is kept and 4294967296 gives 0. Whatever the time, the
    // message quotes the whole id, with a backslash before quotes and backslashes.
    const struct {
        const char* id;
        Time time;
        const char* remove;
    } cases[] = {
        {"xfce4-panel/moravel/1234-0-host_TIME66", 66,
         "remove: ID=\"xfce4-panel/moravel/1234-0-host_TIME66\""},
        {"gnome-shell-1-host-moravel-2_TIME4294967295", 4294967295UL,
         "remove: ID=\"gnome-shell-1-host-moravel-2_TIME4294967295\""},
        {"launcher_TIME4294967296", 0, "remove: ID=\"launcher_TIME4294967296\""},
        {"no time at all", 0, "remove: ID=\"no time at all\""},
        {"_TIME12_TIMEx", 0, "remove: ID=\"_TIME12_TIMEx\""},
        {"_TIME", 0, "remove: ID=\"_TIME\""},
        {"quote\"and\\back_TIME7", 7, "remove: ID=\"quote\\\"and\\\\back_TIME7\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kit::StartupTime(c.id), c.time) << c.id;
        EXPECT_EQ(kit::StartupRemoveMessage(c.id), c.remove) << c.id;
    }
}

TEST(X11ScaleTest, GdkScaleElseXftDpiInStepsOf96) {
    // A GDK scale that is a whole number above 0 wins, even 1 over 192 dpi; "", "0" and "two" fall
    // back to the resources. There the dpi is divided by 96 and rounded: 144 is 1.5 and gives 2,
    // 120 is 1.25 and gives 1, and 40 is raised to 1. The name must match in full, so
    // "Xft.dpivalue" does not count.
    struct Case {
        const char* gdkScale;
        const char* resources;
        int32 scale;
    };
    for (const Case& c :
         {Case{nullptr, nullptr, 1}, Case{"2", nullptr, 2}, Case{"3", "Xft.dpi:\t96\n", 3},
          Case{"1", "Xft.dpi:\t192\n", 1}, Case{nullptr, "Xft.dpi:\t192\n", 2},
          Case{"", "Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 2},
          Case{nullptr, "Xft.dpi: 120", 1}, Case{"0", "Xft.dpi:\t288\n", 3},
          Case{"two", nullptr, 1}, Case{nullptr, "Xft.dpi:\t40\n", 1},
          Case{nullptr, "Xft.dpivalue:\t192\nXcursor.size: 48\n", 1}}) {
        EXPECT_EQ(kit::X11Scale(c.gdkScale, c.resources), c.scale)
            << (c.gdkScale ? c.gdkScale : "(unset)") << " / "
            << (c.resources ? c.resources : "(none)");
    }
}

// The screen comes from the connection: each spelling of a server with two
// screens opens the screen it names, or screen 0.
TEST(X11SharedScreenTest, NamesTheScreenThatWasOpened) {
    std::string error;
    XvfbOptions options;
    // Screen 1 exists only with this option, and the last two spellings need it.
    options.secondScreen = true;
    std::unique_ptr<Xvfb> server = Xvfb::Start(&error, options);
    ASSERT_TRUE(server) << error;
    const std::string& n = server->Name();
    const struct {
        std::string display;
        std::string screen;
    } cases[] = {
        {n, n + ".0"},        {n + ".0", n + ".0"},          {"unix" + n, n + ".0"},
        {n + ".1", n + ".1"}, {"unix" + n + ".1", n + ".1"},
    };
    for (const auto& c : cases) {
        // The display is closed at the end of each round, so one spelling is done before the next
        // is opened.
        std::unique_ptr<kit::Display> display = kit::OpenX11Display(c.display.c_str(), &error);
        ASSERT_TRUE(display) << c.display << ": " << error;
        EXPECT_EQ(c.screen, display->SharedScreen()) << c.display;
    }
}

TEST_F(X11DisplayTest, TitleAndPlaceChangeOnScreen) {
    RecordingListener listener;
    kit::display_window_id id = 0;
    const Window window = Show(MakeRequest("First"), &listener, &id);
    ASSERT_NE(window, 0u);
    // Watching starts before the two calls, so neither change can come too early to be noticed.
    fClient->Watch(window);

    fDisplay->SetTitle(id, "Second");
    fDisplay->MoveWindow(id, 230, 140);
    // Title and place are changed by separate calls and may arrive one after the other, so the
    // wait is for a moment when both names and the new place hold together.
    EXPECT_TRUE(fClient->WaitUntil(
        [&] {
            const XClient::Rect rect = fClient->Geometry(window);
            return fClient->NetWmName(window) == "Second" && fClient->WmName(window) == "Second" &&
                   rect.x == 230 && rect.y == 140;
        },
        kWait));
}

TEST_F(X11DisplayTest, IconsBecomeTheWindowManagersIconProperty) {
    kit::WindowRequest request = MakeRequest("Icons");
    // The property is one flat list with width, height and then the pixels of each icon. The first
    // icon becomes 2, 1 and two pixels, the second 1, 1 and one pixel. The third claims 2 by 2, so
    // it would need four pixels and has one; taking it would make readers run past its end.
    request.icons = {{2, 1, {0xff102030, 0x00000000}},
                     {1, 1, {0x80ffffff}},
                     {2, 2, {0xff000000}}};  // the last lacks pixels and is left out
    RecordingListener listener;
    const Window window = Show(request, &listener);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(fClient->Property32(window, "_NET_WM_ICON"),
              (std::vector<unsigned long>{2, 1, 0xff102030, 0, 1, 1, 0x80ffffff}));

    const Window plain = Show(MakeRequest("No icons"), &listener);
    ASSERT_NE(plain, 0u);
    EXPECT_TRUE(fClient->Property32(plain, "_NET_WM_ICON").empty());
}

TEST_F(X11DisplayTest, SurfacePresentedBeforeShowAppearsOnceMapped) {
    RecordingListener listener;
    const kit::WindowRequest request = MakeRequest("Early");
    // Show() is not used here, as it would show the window before anything was presented. The
    // window is then found by process id.
    const kit::display_window_id id = fDisplay->CreateWindow(request, &listener);
    Surface picture = MakePicture(request.width, request.height);
    fDisplay->Present(id, picture.get());
    fDisplay->ShowWindow(id);

    const Window window = fClient->WaitForWindowOf(getpid(), kWait);
    ASSERT_NE(window, 0u);
    // Nothing is presented after the window is shown, so the picture can come only from the
    // surface given earlier.
    EXPECT_TRUE(fClient->WaitForContent(window, ShowsPicture, kWait));
}

TEST_F(X11DisplayTest, ExposedPartsAreRepaintedFromTheLastSurface) {
    RecordingListener listener;
    kit::display_window_id id = 0;
    const kit::WindowRequest request = MakeRequest("Exposed");
    const Window window = Show(request, &listener, &id);
    ASSERT_NE(window, 0u);
    // Each present replaces the one before; only the last is repainted.
    Surface blank = MakePicture(request.width, request.height);
    // Painting the whole surface yellow gives a first content that ShowsPicture rejects in every
    // quarter, so a repaint from the older surface cannot pass.
    cairo_t* cr = cairo_create(blank.get());
    cairo_set_source_rgb(cr, 1, 1, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    fDisplay->Present(id, blank.get());
    Surface picture = MakePicture(request.width, request.height);
    fDisplay->Present(id, picture.get());
    // The picture must be there before it is covered, or the last check could be met by the first
    // painting alone.
    ASSERT_TRUE(fClient->WaitForContent(window, ShowsPicture, kWait));

    // Cover the whole window with another client's window and take it away:
    // the server clears the window to its background and asks for a repaint.
    ::Display* x = fClient->Raw();
    XSetWindowAttributes attributes = {};
    // Override redirect puts the cover outside a window manager's control. It spans 90 to 430
    // across and 90 to 270 down, and so hides the window, which spans 100 to 416 and 100 to 261.
    attributes.override_redirect = True;
    attributes.background_pixel = 0x000000;
    const Window cover =
        XCreateWindow(x, fClient->Root(), 90, 90, 340, 180, 0, CopyFromParent, InputOutput,
                      CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(x, cover);
    // XSync waits until the server has handled the mapping, so the window is really covered before
    // the cover goes.
    XSync(x, False);
    XDestroyWindow(x, cover);
    XSync(x, False);

    EXPECT_TRUE(fClient->WaitForContent(window, ShowsPicture, kWait));
}

TEST_F(X11DisplayTest, WindowMadeLargerShowsItsBackgroundAroundOneCopyOfTheContent) {
    RecordingListener listener;
    kit::display_window_id id = 0;
    kit::WindowRequest request = MakeRequest("Larger");
    // This colour is none of the four in the picture, so background and content cannot be mistaken
    // for each other.
    request.background = 0x336699;
    const Window window = Show(request, &listener, &id);
    ASSERT_NE(window, 0u);
    Surface picture = MakePicture(request.width, request.height);
    fDisplay->Present(id, picture.get());
    ASSERT_TRUE(fClient->WaitForContent(window, ShowsPicture, kWait));

    // Another client (or a window manager) makes it larger, then smaller.
    ::Display* x = fClient->Raw();
    XResizeWindow(x, window, 640, 400);
    XSync(x, False);
    // Looks for the picture at its original size in the top left corner, with quarters starting at
    // 158 and 80, whatever the size of the window. One point near the start of each quarter is
    // enough to show a shifted, scaled or missing copy. At 200 by 100 the furthest point, (159,
    // 81), is still inside.
    auto showsPictureIn = [](cairo_surface_t* content, int width, int height) {
        for (int i = 0; i < 4; i++) {
            const int left = (i % 2) * 158, top = (i / 2) * 80;
            if (left + 1 >= width || top + 1 >= height)
                continue;
            if (PixelAt(content, left + 1, top + 1) != kQuarterColors[i])
                return false;
        }
        return true;
    };
    EXPECT_TRUE(fClient->WaitForContent(
        window,
        [&](cairo_surface_t* content) {
            // The size is tested first, so a content from before the resize is turned down before
            // pixels as far out as (639, 399) are read.
            if (cairo_image_surface_get_width(content) != 640 || !showsPictureIn(content, 316, 161))
                return false;
            // Where a tiled copy would start, and the far corner.
            for (auto [px, py] : {std::pair{316, 0}, std::pair{317, 80}, std::pair{0, 161},
                                  std::pair{400, 200}, std::pair{639, 399}}) {
                // The picture fills columns 0 to 315 and rows 0 to 160, so (316, 0) and (0, 161)
                // are the first pixels beyond it.
                if (PixelAt(content, px, py) != 0x336699)
                    return false;
            }
            return true;
        },
        kWait));

    XResizeWindow(x, window, 200, 100);
    XSync(x, False);
    // The surface is now larger than the window and must be cut off at its edges, not scaled to
    // fit.
    Surface again = MakePicture(request.width, request.height);
    fDisplay->Present(id, again.get());
    EXPECT_TRUE(fClient->WaitForContent(
        window,
        [&](cairo_surface_t* content) {
            return cairo_image_surface_get_width(content) == 200 &&
                   showsPictureIn(content, 200, 100);
        },
        kWait));
}

struct ButtonCase {
    const char* xButton;
    uint32 buttons;
};

TEST_F(X11DisplayTest, MouseButtonsBecomeThePlatformsButtons) {
    RecordingListener listener;
    const Window window = Show(MakeRequest("Mouse"), &listener);
    ASSERT_NE(window, 0u);
    // Xdotool takes window ids as text.
    const std::string id = std::to_string(window);
    // The pointer stays at this place for the rest of the test, which is why the presses below
    // report (30, 40) without another move.
    ASSERT_TRUE(Xdotool(fServer->Name(), {"mousemove", "--sync", "--window", id, "30", "40"}));
    std::optional<InputEvent> moved = listener.WaitFor(Type::MouseMoved, kWait);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->x, 30);
    EXPECT_EQ(moved->y, 40);

    // X numbers the right button 3; the platform calls it secondary.
    for (const ButtonCase& c :
         {ButtonCase{"1", kit::kPrimaryButton}, ButtonCase{"3", kit::kSecondaryButton},
          ButtonCase{"2", kit::kTertiaryButton}}) {
        SCOPED_TRACE(c.xButton);
        ASSERT_TRUE(Xdotool(fServer->Name(), {"click", c.xButton}));
        std::optional<InputEvent> down = listener.WaitFor(Type::MouseDown, kWait);
        ASSERT_TRUE(down);
        EXPECT_EQ(down->buttons, c.buttons);
        EXPECT_EQ(down->x, 30);
        EXPECT_EQ(down->y, 40);
        // The buttons in this loop differ from one round to the next, so a press that follows
        // quickly is still a first click and not the second of a pair.
        EXPECT_EQ(down->clicks, 1);
        std::optional<InputEvent> up = listener.WaitFor(Type::MouseUp, kWait);
        ASSERT_TRUE(up);
        // A release reports the buttons that are still held, and here that is none.
        EXPECT_EQ(up->buttons, 0u);
    }

    // Held Shift reaches the press as a modifier; a quick second press of the
    // same button is a double click.
    ASSERT_TRUE(Xdotool(fServer->Name(), {"keydown", "shift", "click", "--repeat", "2", "--delay",
                                          "1", "1", "keyup", "shift"}));
    // WaitFor hands out an event once, so the second call gets the second press.
    std::optional<InputEvent> first = listener.WaitFor(Type::MouseDown, kWait);
    std::optional<InputEvent> second = listener.WaitFor(Type::MouseDown, kWait);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->modifiers & kit::kShiftKey, kit::kShiftKey);
    EXPECT_EQ(second->clicks, 2);

    // The wheel: button 5 scrolls down, 4 up, and neither is a press.
    ASSERT_TRUE(Xdotool(fServer->Name(), {"click", "5", "click", "4", "click", "1"}));
    std::optional<InputEvent> down = listener.WaitFor(Type::Wheel, kWait);
    std::optional<InputEvent> upward = listener.WaitFor(Type::Wheel, kWait);
    ASSERT_TRUE(down && upward);
    EXPECT_EQ(down->wheelY, 1);
    EXPECT_EQ(upward->wheelY, -1);
    std::optional<InputEvent> press = listener.WaitFor(Type::MouseDown, kWait);
    ASSERT_TRUE(press);
    EXPECT_EQ(press->buttons, kit::kPrimaryButton);  // not a wheel button
}

struct KeyCase {
    const char* xdotoolKey;
    std::string bytes;
    uint32 modifiers;
};

TEST_F(X11DisplayTest, KeysBecomeUtf8OrThePlatformsKeyCodes) {
    RecordingListener listener;
    const Window window = Show(MakeRequest("Keys"), &listener);
    ASSERT_NE(window, 0u);
    // Key events go to the window with the focus. Waiting for the activation makes sure that the
    // window has it before xdotool starts typing.
    fClient->Focus(window);
    ASSERT_TRUE(listener.WaitFor(Type::Activated, kWait));

    // Keys without a character arrive as single control bytes, so bytes alone do not identify a
    // key: Home and Control with A both give 0x01 and differ in their modifiers. Return and the
    // keypad's Enter give the same byte on purpose. Alt counts as the command key and Super as the
    // option key, and with them the letter stays plain.
    const KeyCase cases[] = {
        {"Up", "\x1e", 0},
        {"Down", "\x1f", 0},
        {"Left", "\x1c", 0},
        {"Right", "\x1d", 0},
        {"Home", "\x01", 0},
        {"End", "\x04", 0},
        {"Prior", "\x0b", 0},
        {"Next", "\x0c", 0},
        {"Tab", "\x09", 0},
        {"shift+Tab", "\x09", kit::kShiftKey},
        {"Return", "\x0a", 0},
        {"KP_Enter", "\x0a", 0},
        {"Escape", "\x1b", 0},
        {"BackSpace", "\x08", 0},
        {"Delete", "\x7f", 0},
        {"a", "a", 0},
        {"shift+a", "A", kit::kShiftKey},
        {"ctrl+a", "\x01", kit::kControlKey},
        {"alt+x", "x", kit::kCommandKey},
        {"super+x", "x", kit::kOptionKey},
        {"eacute", "\xc3\xa9", 0},        // é, from a key the keyboard map gains for it
        {"EuroSign", "\xe2\x82\xac", 0},  // €
    };
    // One call types the whole table, so the events arrive in the order of the cases and the loop
    // below can walk through both together.
    std::vector<std::string> args = {"key", "--clearmodifiers"};
    for (const KeyCase& c : cases)
        args.push_back(c.xdotoolKey);
    ASSERT_TRUE(Xdotool(fServer->Name(), args));

    // Modifiers come as keys without bytes, with their symbols, for
    // assistive technology.
    std::set<uint32> withoutBytes;
    // Gives the next event of `type` that has bytes, and notes the symbols of those without on the
    // way. It returns nothing when no event comes in time, so callers must test the result before
    // using it.
    auto next = [&](Type type) {
        std::optional<InputEvent> key;
        while ((key = listener.WaitFor(type, kWait)) && key->bytes.empty())
            withoutBytes.insert(key->keySymbol);
        return key;
    };
    // For "shift+a" the events are Shift down, A down, A up and Shift up. The first call passes
    // over Shift, the second finds the release of A, and the release of Shift is skipped as the
    // wrong type while the next key press is sought.
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.xdotoolKey);
        std::optional<InputEvent> down = next(Type::KeyDown);
        ASSERT_TRUE(down);
        EXPECT_EQ(down->bytes, c.bytes);
        EXPECT_EQ(down->modifiers, c.modifiers);
        EXPECT_NE(down->keySymbol, 0u);
        EXPECT_NE(down->keyCode, 0u);
        std::optional<InputEvent> up = next(Type::KeyUp);
        ASSERT_TRUE(up);
        // A release must repeat the bytes of its press, and the shared key code ties the two
        // together.
        EXPECT_EQ(up->bytes, c.bytes);
        EXPECT_EQ(up->keyCode, down->keyCode);
    }
    // The set holds a symbol once however often it was pressed, and either the left or the right
    // key may have been used, so the two counts add up to 1.
    EXPECT_EQ(withoutBytes.count(XK_Shift_L) + withoutBytes.count(XK_Shift_R), 1u);
    EXPECT_EQ(withoutBytes.count(XK_Control_L) + withoutBytes.count(XK_Control_R), 1u);
}

TEST_F(X11DisplayTest, CloseBoxBecomesCloseRequestedAndLeavesTheWindow) {
    RecordingListener listener;
    const Window window = Show(MakeRequest("Close"), &listener);
    ASSERT_NE(window, 0u);
    fClient->SendDeleteWindow(window);
    EXPECT_TRUE(listener.WaitFor(Type::CloseRequested, kWait));
    // Closing is the application's decision: the window stays until then.
    const std::vector<Window> windows = fClient->TopLevelWindows();
    EXPECT_NE(std::find(windows.begin(), windows.end(), window), windows.end());
}

TEST_F(X11DisplayTest, FocusActivatesAndDeactivates) {
    RecordingListener listener;
    kit::display_window_id id = 0;
    const Window window = Show(MakeRequest("Focus"), &listener, &id);
    ASSERT_NE(window, 0u);

    fClient->Focus(window);
    ASSERT_TRUE(listener.WaitFor(Type::Activated, kWait));
    // Giving the focus to the root window takes it from the test window without needing a second
    // one.
    fClient->Focus(fClient->Root());
    ASSERT_TRUE(listener.WaitFor(Type::Deactivated, kWait));

    // With no window manager, activating gives the focus itself.
    fDisplay->ActivateWindow(id);
    // The first activation was already taken by the wait above, so this one can come only from a
    // later change of focus.
    ASSERT_TRUE(listener.WaitFor(Type::Activated, kWait));
    EXPECT_EQ(fClient->FocusedWindow(), window);
}

TEST_F(X11DisplayTest, WindowActivatedBeforeShowGetsTheFocusOnceMapped) {
    RecordingListener listener;
    const kit::display_window_id id = fDisplay->CreateWindow(MakeRequest("Later"), &listener);
    // X refuses the focus to a window that is not on screen yet, so the backend has to remember
    // this wish until the window is mapped.
    fDisplay->ActivateWindow(id);
    fDisplay->ShowWindow(id);
    ASSERT_TRUE(listener.WaitFor(Type::Activated, kWait));
    const Window window = fClient->WaitForWindowOf(getpid(), kWait);
    EXPECT_EQ(fClient->FocusedWindow(), window);
}

// Holds the event thread inside its call until the test lets it go.
class BlockingListener : public kit::DisplayListener {
public:
    void DisplayInput(const InputEvent& event) override {
        if (event.type != Type::CloseRequested)
            return;
        // A promise can be fulfilled once, so a listener of this kind can take a single close
        // request; a second would throw.
        entered.set_value();
        // The wait has a limit, so a test that fails before letting go does not leave the event
        // thread stuck for good.
        release.get_future().wait_for(kWait);
        // Set as the last act of the call, so seeing it true means that the listener has done its
        // work.
        finished = true;
    }
    std::promise<void> entered;
    std::promise<void> release;
    std::atomic<bool> finished{false};
};

TEST_F(X11DisplayTest, DestroyWaitsForACallToTheListenerInFlight) {
    BlockingListener listener;
    kit::display_window_id id = 0;
    const Window window = Show(MakeRequest("Busy"), &listener, &id);
    ASSERT_NE(window, 0u);
    fClient->SendDeleteWindow(window);
    // The listener must be inside its call before the window is destroyed, or there would be
    // nothing in flight to wait for.
    ASSERT_EQ(listener.entered.get_future().wait_for(kWait), std::future_status::ready);

    std::atomic<bool> finishedWhenDestroyReturned{false};
    // DestroyWindow is expected to block until the listener is done, and the test has to let the
    // listener go, so the two need separate threads. The flag is read right after the call
    // returns, which is the moment that counts.
    std::thread destroyer([&] {
        fDisplay->DestroyWindow(id);
        finishedWhenDestroyReturned = listener.finished.load();
    });
    // The window is gone from the screen while the listener is still busy;
    // only then may the listener finish.
    EXPECT_TRUE(fClient->WaitForDestroy(window, kWait));
    listener.release.set_value();
    // Joining makes the thread's result ready to read and keeps the thread from outliving the
    // locals it refers to.
    destroyer.join();
    EXPECT_TRUE(finishedWhenDestroyReturned);
}

TEST_F(X11DisplayTest, ClosingTheDisplayRemovesItsWindows) {
    RecordingListener listener;
    const Window window = Show(MakeRequest("Last"), &listener);
    ASSERT_NE(window, 0u);
    // The window was not destroyed first, so it is closing the display that must take it away.
    fDisplay.reset();
    EXPECT_TRUE(fClient->WaitForDestroy(window, kWait));
}

TEST(X11DisplayOpenTest, NoServerThereIsOneLineOfExplanation) {
    std::string error;
    std::unique_ptr<Xvfb> server = Xvfb::Start(&error);
    ASSERT_TRUE(server) << error;
    // A copy, because the server that owns the name is gone by the time it is used.
    const std::string name = server->Name();
    server.reset();  // nothing answers on that display any more

    std::unique_ptr<kit::Display> display = kit::OpenX11Display(name.c_str(), &error);
    EXPECT_FALSE(display);
    EXPECT_FALSE(error.empty());
    // The message holds no line break at all, not even at its end, so a caller can put it in a
    // line of its own.
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace e2e
