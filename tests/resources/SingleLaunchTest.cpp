// Moravel is a single-launch application: launching it again while it runs
// brings the running window to the front and opens no second one.
#include <gtest/gtest.h>

#include "AppSession.h"
#include "ChildProcess.h"
#include "ProgramUnderTest.h"
#include "TempFolder.h"
#include "XClient.h"
#include "Xvfb.h"

#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace e2e {
namespace {

const milliseconds kWait(20000);

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The top-level windows titled "Moravel".
std::vector<Window> MoravelWindows(XClient& client) {
    std::vector<Window> found;
    for (Window window : client.TopLevelWindows()) {
        if (client.WmName(window) == "Moravel")
            found.push_back(window);
    }
    return found;
}

LaunchOptions MoravelOn(const std::string& display, const kit::test::TempFolder& folder,
                        const std::string& name) {
    LaunchOptions options;
    options.argv = {ProgramUnderTest(MORAVEL_BINARY)};
    options.env["DISPLAY"] = display;
    options.env["MORAVEL_BOOT"] = folder / "boot";
    options.stderrPath = folder / (name + ".stderr");
    return options;
}

// The second launch names the same screen as the first, spelt as given (the
// first runs on ":N", screen 0).
class SingleLaunchSpelling : public ::testing::TestWithParam<const char*> {};

TEST_P(SingleLaunchSpelling, SecondLaunchBringsTheWindowForwardAndExits) {
    std::string error;
    std::unique_ptr<AppSession> session =
        AppSession::Start(ProgramUnderTest(MORAVEL_BINARY), {}, &error);
    ASSERT_TRUE(session) << error;
    XClient& client = session->Client();
    const Window window = session->WaitForWindow(kWait);
    ASSERT_NE(0u, window) << session->Stderr();
    // A new window takes the focus as it appears: let it, before it is
    // covered, or it might take the focus back afterwards.
    ::Display* x = client.Raw();
    XSelectInput(x, window, FocusChangeMask);
    XSync(x, False);
    ASSERT_TRUE(client.WaitUntil([&] { return client.FocusedWindow() == window; }, kWait));

    // Another window covers Moravel's and takes the focus.
    const Window other = XCreateSimpleWindow(x, client.Root(), 50, 50, 400, 300, 0, 0, 0);
    XMapWindow(x, other);
    ASSERT_EQ(other, client.WaitForWindow([other](Window w) { return w == other; }, kWait));
    client.Focus(other);
    ASSERT_EQ(other, client.TopLevelWindows().back());
    // Only what comes after the second launch counts.
    XSync(x, True);

    kit::test::TempFolder folder;
    std::string display = GetParam();
    display.replace(display.find("N"), 1, session->DisplayName().substr(1));
    std::unique_ptr<ChildProcess> second =
        ChildProcess::Launch(MoravelOn(display, folder, "second"), &error);
    ASSERT_TRUE(second) << error;
    ASSERT_TRUE(second->WaitExit(kWait)) << "the second launch keeps running";
    EXPECT_TRUE(second->ExitedNormally());
    EXPECT_EQ(0, second->ExitCode());
    EXPECT_EQ("", ReadFile(folder / "second.stderr"));

    // The running window comes to the front with the focus.
    Deadline deadline(kWait);
    XEvent event;
    bool focused = false;
    while (!focused && client.NextEvent(&event, deadline))
        focused = event.type == FocusIn && event.xfocus.window == window;
    EXPECT_TRUE(focused) << "no focus for the running window";
    EXPECT_EQ(window, client.TopLevelWindows().back());
    EXPECT_EQ(std::vector<Window>{window}, MoravelWindows(client));

    // The first instance runs on, and its signature is the executable's own.
    EXPECT_FALSE(session->Process().WaitExit(milliseconds(0)));
    EXPECT_EQ("", session->Stderr());
    client.SendDeleteWindow(window);
    ASSERT_TRUE(session->Process().WaitExit(kWait));
    EXPECT_EQ(0, session->Process().ExitCode());
}

INSTANTIATE_TEST_SUITE_P(Displays, SingleLaunchSpelling, ::testing::Values(":N", ":N.0", "unix:N"),
                         [](const auto& info) { return std::to_string(info.index); });

// Each screen of a display keeps its own instance: a launch on screen 0 while
// the program runs on screen 1 shows its window on screen 0, where the user
// looks, and a launch on screen 1 again is handed over to the instance there.
TEST(SingleLaunch, EachScreenHasItsOwnInstance) {
    std::string error;
    XvfbOptions options;
    options.secondScreen = true;
    std::unique_ptr<Xvfb> server = Xvfb::Start(&error, options);
    ASSERT_TRUE(server) << error;
    const std::string screen0 = server->Name() + ".0";
    const std::string screen1 = server->Name() + ".1";
    std::unique_ptr<XClient> client0 = XClient::Connect(screen0, &error);
    ASSERT_TRUE(client0) << error;
    std::unique_ptr<XClient> client1 = XClient::Connect(screen1, &error);
    ASSERT_TRUE(client1) << error;
    kit::test::TempFolder folder;

    std::unique_ptr<ChildProcess> first =
        ChildProcess::Launch(MoravelOn(screen1, folder, "first"), &error);
    ASSERT_TRUE(first) << error;
    const Window window1 = client1->WaitForWindowOf(first->Pid(), kWait);
    ASSERT_NE(0u, window1) << ReadFile(folder / "first.stderr");

    std::unique_ptr<ChildProcess> second =
        ChildProcess::Launch(MoravelOn(screen0, folder, "second"), &error);
    ASSERT_TRUE(second) << error;
    const Window window0 = client0->WaitForWindowOf(second->Pid(), kWait);
    ASSERT_NE(0u, window0) << "no window on screen 0: " << ReadFile(folder / "second.stderr");
    EXPECT_FALSE(second->WaitExit(milliseconds(0))) << "the launch on screen 0 ended";
    EXPECT_EQ(std::vector<Window>{window0}, MoravelWindows(*client0));

    std::unique_ptr<ChildProcess> third =
        ChildProcess::Launch(MoravelOn(screen1, folder, "third"), &error);
    ASSERT_TRUE(third) << error;
    ASSERT_TRUE(third->WaitExit(kWait)) << "the launch on screen 1 again keeps running";
    EXPECT_TRUE(third->ExitedNormally());
    EXPECT_EQ(0, third->ExitCode());
    EXPECT_EQ("", ReadFile(folder / "third.stderr"));
    EXPECT_EQ(std::vector<Window>{window1}, MoravelWindows(*client1));
    EXPECT_EQ(std::vector<Window>{window0}, MoravelWindows(*client0));

    // Both instances run on, each on its screen, until closed.
    const struct {
        XClient* client;
        Window window;
        ChildProcess* process;
    } instances[] = {{client0.get(), window0, second.get()}, {client1.get(), window1, first.get()}};
    for (const auto& instance : instances) {
        EXPECT_FALSE(instance.process->WaitExit(milliseconds(0)));
        instance.client->SendDeleteWindow(instance.window);
        ASSERT_TRUE(instance.process->WaitExit(kWait));
        EXPECT_TRUE(instance.process->ExitedNormally());
        EXPECT_EQ(0, instance.process->ExitCode());
    }
}

// A frozen instance cannot answer: the new launch passes it over and opens
// a window of its own, saying so.
TEST(SingleLaunch, AFrozenInstanceIsPassedOver) {
    std::string error;
    std::unique_ptr<AppSession> session =
        AppSession::Start(ProgramUnderTest(MORAVEL_BINARY), {}, &error);
    ASSERT_TRUE(session) << error;
    ASSERT_NE(0u, session->WaitForWindow(kWait)) << session->Stderr();
    ChildProcess& first = session->Process();
    ASSERT_TRUE(first.Stop());

    kit::test::TempFolder folder;
    std::unique_ptr<ChildProcess> second =
        ChildProcess::Launch(MoravelOn(session->DisplayName(), folder, "second"), &error);
    ASSERT_TRUE(second) << error;
    // Bounded well below the time the instance was once given to answer
    // (several seconds for each of many attempts).
    const Window window = session->Client().WaitForWindowOf(second->Pid(), kWait);
    EXPECT_NE(0u, window) << ReadFile(folder / "second.stderr");
    EXPECT_FALSE(second->HasExited());
    EXPECT_NE(std::string::npos,
              ReadFile(folder / "second.stderr").find("the running instance does not answer"));

    first.Signal(SIGCONT);
    if (window != 0) {
        session->Client().SendDeleteWindow(window);
        ASSERT_TRUE(second->WaitExit(kWait));
        EXPECT_EQ(0, second->ExitCode());
    }
}

// What another client or the user did to the running instance's window
// before the program is launched again.
enum class Disturbance {
    Minimised,         // under a window manager
    Withdrawn,         // unmapped by another client
    OnAnotherDesktop,  // moved there by a pager
};

struct RelaunchCase {
    const char* name;
    WindowManager windowManager;
    Disturbance disturbance;
};

void PrintTo(const RelaunchCase& c, std::ostream* out) {
    *out << c.name;
}

bool Viewable(XClient& client, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(client.Raw(), window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

class SingleLaunchBringsBack : public ::testing::TestWithParam<RelaunchCase> {};

// A launch brings the running window back on screen, wherever it went.
TEST_P(SingleLaunchBringsBack, AWindowThatLeftTheScreen) {
    std::string error;
    XvfbOptions server;
    server.windowManager = GetParam().windowManager;
    std::unique_ptr<AppSession> session = AppSession::Prepare(&error, server);
    ASSERT_TRUE(session) << error;
    ASSERT_TRUE(session->Launch(ProgramUnderTest(MORAVEL_BINARY), {}, {}, &error)) << error;
    const Window window = session->WaitForWindow(kWait);
    ASSERT_NE(0u, window) << session->Stderr();
    XClient& client = session->Client();
    client.Watch(window);
    ASSERT_TRUE(client.WaitUntil([&] { return Viewable(client, window); }, kWait));
    // A window takes the focus once it is on screen, asking the window
    // manager where there is one; disturbed before that, its own activation
    // would bring it straight back. (A window manager may focus it before
    // the request comes: the request is what to wait for.)
    ASSERT_TRUE(client.WaitUntil(
        [&] {
            return client.FocusedWindow() == window &&
                   (GetParam().windowManager == WindowManager::Absent ||
                    client.ActivationRequested(window));
        },
        kWait));

    ::Display* x = client.Raw();
    switch (GetParam().disturbance) {
        case Disturbance::Minimised:
            XIconifyWindow(x, window, DefaultScreen(x));
            break;
        case Disturbance::Withdrawn:
            XUnmapWindow(x, window);
            break;
        case Disturbance::OnAnotherDesktop: {
            XEvent move = {};
            move.xclient.type = ClientMessage;
            move.xclient.window = window;
            move.xclient.message_type = client.InternAtom("_NET_WM_DESKTOP");
            move.xclient.format = 32;
            move.xclient.data.l[0] = 2;
            move.xclient.data.l[1] = 2;  // from a pager
            XSendEvent(x, client.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
                       &move);
            break;
        }
    }
    XFlush(x);
    ASSERT_TRUE(client.WaitUntil([&] { return !Viewable(client, window); }, kWait));

    kit::test::TempFolder folder;
    std::unique_ptr<ChildProcess> second =
        ChildProcess::Launch(MoravelOn(session->DisplayName(), folder, "second"), &error);
    ASSERT_TRUE(second) << error;
    ASSERT_TRUE(second->WaitExit(kWait)) << "the second launch keeps running";
    EXPECT_EQ(0, second->ExitCode());
    EXPECT_TRUE(client.WaitUntil([&] { return Viewable(client, window); }, kWait))
        << "the window stayed off the screen";
    EXPECT_EQ(std::vector<Window>{window}, MoravelWindows(client));
    if (GetParam().windowManager == WindowManager::Openbox) {
        // On the desktop the user looks at, and active there.
        EXPECT_TRUE(client.WaitUntil(
            [&] {
                return client.Property32(client.Root(), "_NET_ACTIVE_WINDOW") ==
                       std::vector<unsigned long>{window};
            },
            kWait))
            << "not activated";
        EXPECT_EQ(client.Property32(window, "_NET_WM_DESKTOP"),
                  client.Property32(client.Root(), "_NET_CURRENT_DESKTOP"));
    }

    client.SendDeleteWindow(window);
    ASSERT_TRUE(session->Process().WaitExit(kWait));
    EXPECT_EQ(0, session->Process().ExitCode());
}

INSTANTIATE_TEST_SUITE_P(
    Windows, SingleLaunchBringsBack,
    ::testing::Values(RelaunchCase{"MinimisedUnderOpenbox", WindowManager::Openbox,
                                   Disturbance::Minimised},
                      RelaunchCase{"OnAnotherDesktopUnderOpenbox", WindowManager::Openbox,
                                   Disturbance::OnAnotherDesktop},
                      RelaunchCase{"Withdrawn", WindowManager::Absent, Disturbance::Withdrawn}),
    [](const auto& info) { return std::string(info.param.name); });

bool Urgent(XClient& client, Window window) {
    XWMHints* hints = XGetWMHints(client.Raw(), window);
    const bool urgent = hints != nullptr && (hints->flags & XUrgencyHint) != 0;
    if (hints != nullptr)
        XFree(hints);
    return urgent;
}

// A window manager of ICCCM alone gives the focus itself, here to the window
// under the pointer: Moravel takes it neither when it opens nor when it is
// launched again, then it asks for attention; and focus goes back to the
// pointer, not nowhere, when it ends.
TEST(SingleLaunch, UnderTwmTheFocusIsTheWindowManagers) {
    std::string error;
    XvfbOptions server;
    server.windowManager = WindowManager::Twm;
    std::unique_ptr<AppSession> session = AppSession::Prepare(&error, server);
    ASSERT_TRUE(session) << error;
    XClient& client = session->Client();
    ::Display* x = client.Raw();
    const Window bystander = XCreateSimpleWindow(x, client.Root(), 600, 400, 300, 300, 0, 0, 0);
    XClassHint name = {const_cast<char*>("bystander"), const_cast<char*>("Bystander")};
    XSetClassHint(x, bystander, &name);
    XSizeHints place = {};
    place.flags = PPosition;
    place.x = 600;
    place.y = 400;
    XSetWMNormalHints(x, bystander, &place);
    XWMHints input = {};
    input.flags = InputHint;
    input.input = True;
    XSetWMHints(x, bystander, &input);
    XMapWindow(x, bystander);
    ASSERT_EQ(bystander,
              client.WaitForWindow([bystander](Window w) { return w == bystander; }, kWait));
    // Once twm manages it, the pointer comes in from the empty root window.
    ASSERT_TRUE(client.WaitUntil(
        [&] {
            return Viewable(client, bystander) &&
                   client.HasProperty(bystander, client.InternAtom("WM_STATE"));
        },
        kWait));
    XWarpPointer(x, None, client.Root(), 0, 0, 0, 0, 1000, 20);
    XWarpPointer(x, None, bystander, 0, 0, 0, 0, 150, 150);
    // twm gives it the focus as the pointer enters, mostly; so does the user
    // who clicks into it.
    client.Focus(bystander);
    ASSERT_TRUE(client.WaitUntil([&] { return client.FocusedWindow() == bystander; }, kWait));

    ASSERT_TRUE(session->Launch(ProgramUnderTest(MORAVEL_BINARY), {}, {}, &error)) << error;
    const Window window = session->WaitForWindow(kWait);
    ASSERT_NE(0u, window) << session->Stderr();
    client.Watch(window);
    ASSERT_TRUE(client.WaitUntil([&] { return Viewable(client, window); }, kWait));
    // What the program does on mapping has reached the server once it
    // answers a ping.
    ASSERT_TRUE(client.Ping(window, kWait));
    EXPECT_EQ(bystander, client.FocusedWindow()) << "the new window took the focus";

    kit::test::TempFolder folder;
    std::unique_ptr<ChildProcess> second =
        ChildProcess::Launch(MoravelOn(session->DisplayName(), folder, "second"), &error);
    ASSERT_TRUE(second) << error;
    ASSERT_TRUE(second->WaitExit(kWait));
    EXPECT_EQ(0, second->ExitCode());
    EXPECT_TRUE(client.WaitUntil([&] { return Urgent(client, window); }, kWait))
        << "a relaunch that could not bring the focus asked for no attention";
    EXPECT_EQ(bystander, client.FocusedWindow());

    // The user goes to it: it has the focus and asks for nothing more.
    XWarpPointer(x, None, window, 0, 0, 0, 0, 60, 20);
    XSync(x, False);
    EXPECT_TRUE(client.WaitUntil([&] { return client.FocusedWindow() == window; }, kWait));
    EXPECT_TRUE(client.WaitUntil([&] { return !Urgent(client, window); }, kWait));

    client.SendDeleteWindow(window);
    ASSERT_TRUE(session->Process().WaitExit(kWait));
    EXPECT_EQ(0, session->Process().ExitCode());
    XSync(x, False);
    EXPECT_NE(static_cast<Window>(None), client.FocusedWindow()) << "the keyboard went nowhere";
}

// A launcher's startup notification ends once the window shows, and for a
// later launch once it handed over; the window carries the launch's id and
// its time, and every window of the program is led by one leader.
TEST(SingleLaunch, EndsTheLaunchersFeedback) {
    std::string error;
    std::unique_ptr<AppSession> session = AppSession::Prepare(&error);
    ASSERT_TRUE(session) << error;
    const std::string first = "test-launcher/moravel/1-0-host_TIME5";
    ASSERT_TRUE(session->Launch(ProgramUnderTest(MORAVEL_BINARY), {},
                                {{"DESKTOP_STARTUP_ID", first}}, &error))
        << error;
    XClient& client = session->Client();
    const Window window = session->WaitForWindow(kWait);
    ASSERT_NE(0u, window) << session->Stderr();
    auto said = [&](const std::string& message) {
        const std::vector<std::string>& messages = client.StartupMessages();
        return std::find(messages.begin(), messages.end(), message) != messages.end();
    };
    Deadline deadline(kWait);
    XEvent event;
    while (!said("remove: ID=\"" + first + "\"") && client.NextEvent(&event, deadline)) {
    }
    EXPECT_TRUE(said("remove: ID=\"" + first + "\"")) << "no remove message";
    std::vector<unsigned long> userTime = client.Property32(window, "_NET_WM_USER_TIME");
    EXPECT_EQ(userTime, std::vector<unsigned long>{5});
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(client.Raw(), window, client.InternAtom("_NET_STARTUP_ID"), 0, 256, False,
                       client.InternAtom("UTF8_STRING"), &type, &format, &items, &after, &data);
    EXPECT_EQ(first, data != nullptr ? std::string(reinterpret_cast<char*>(data), items) : "");
    if (data != nullptr)
        XFree(data);

    kit::test::TempFolder folder;
    LaunchOptions later = MoravelOn(session->DisplayName(), folder, "second");
    later.env["DESKTOP_STARTUP_ID"] = "second_TIME9";
    std::unique_ptr<ChildProcess> second = ChildProcess::Launch(later, &error);
    ASSERT_TRUE(second) << error;
    ASSERT_TRUE(second->WaitExit(kWait));
    EXPECT_EQ(0, second->ExitCode());
    deadline = Deadline(kWait);
    while (!said("remove: ID=\"second_TIME9\"") && client.NextEvent(&event, deadline)) {
    }
    EXPECT_TRUE(said("remove: ID=\"second_TIME9\"")) << "the later launch left its feedback";

    client.SendDeleteWindow(window);
    ASSERT_TRUE(session->Process().WaitExit(kWait));
}

// An instance whose window another client destroyed cannot be seen or used:
// it ends as if closed, and so does not swallow later launches.
TEST(SingleLaunch, AnInstanceWhoseWindowWasDestroyedEnds) {
    std::string error;
    std::unique_ptr<AppSession> session =
        AppSession::Start(ProgramUnderTest(MORAVEL_BINARY), {}, &error);
    ASSERT_TRUE(session) << error;
    const Window window = session->WaitForWindow(kWait);
    ASSERT_NE(0u, window) << session->Stderr();
    XDestroyWindow(session->Client().Raw(), window);
    XFlush(session->Client().Raw());
    ASSERT_TRUE(session->Process().WaitExit(kWait)) << "it runs on without its window";
    EXPECT_TRUE(session->Process().ExitedNormally());
    EXPECT_EQ(0, session->Process().ExitCode());
}

// Several launches at the same moment: one window, and every other launch
// ends with status 0.
TEST(SingleLaunch, SimultaneousLaunchesOpenOneWindow) {
    std::string error;
    std::unique_ptr<Xvfb> server = Xvfb::Start(&error);
    ASSERT_TRUE(server) << error;
    std::unique_ptr<XClient> client = XClient::Connect(server->Name(), &error);
    ASSERT_TRUE(client) << error;

    kit::test::TempFolder folder;
    constexpr int kLaunches = 4;
    std::vector<std::unique_ptr<ChildProcess>> launches;
    for (int i = 0; i < kLaunches; i++) {
        launches.push_back(
            ChildProcess::Launch(MoravelOn(server->Name(), folder, std::to_string(i)), &error));
        ASSERT_TRUE(launches.back()) << error;
    }

    // Wait, all at once, until all but one have ended.
    Deadline deadline(kWait);
    int running = kLaunches;
    while (running > 1 && !deadline.Passed()) {
        std::vector<pollfd> pollers;
        for (auto& launch : launches) {
            if (!launch->HasExited())
                pollers.push_back({launch->ExitFd(), POLLIN, 0});
        }
        poll(pollers.data(), pollers.size(), deadline.RemainingMs());
        running = 0;
        for (auto& launch : launches)
            running += launch->WaitExit(milliseconds(0)) ? 0 : 1;
    }
    ASSERT_EQ(1, running);

    ChildProcess* first = nullptr;
    for (size_t i = 0; i < launches.size(); i++) {
        if (!launches[i]->HasExited()) {
            first = launches[i].get();
            continue;
        }
        EXPECT_TRUE(launches[i]->ExitedNormally());
        EXPECT_EQ(0, launches[i]->ExitCode()) << ReadFile(folder / (std::to_string(i) + ".stderr"));
    }
    ASSERT_NE(nullptr, first);
    const Window window = client->WaitForWindowOf(first->Pid(), kWait);
    ASSERT_NE(0u, window);
    EXPECT_EQ(std::vector<Window>{window}, MoravelWindows(*client));

    client->SendDeleteWindow(window);
    ASSERT_TRUE(first->WaitExit(kWait));
    EXPECT_EQ(0, first->ExitCode());
}

}  // namespace
}  // namespace e2e
