// BApplication as a single-launch application (by its executable's
// resources) whose windows share a screen: a later launch is handed over
// while the application's loop runs and takes its request; once the loop has
// ended, the later launch becomes the instance, where it would end on the
// word of an instance that leaves no window.
#include <Application.h>
#include <Message.h>
#include <Window.h>

#include "app/AppLaunch.h"
#include "app/AppServerLink.h"

#include "AppThread.h"
#include "BoundedClaim.h"
#include "LooperCall.h"
#include "OffscreenTest.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

using kit::LaunchGuard;
using kit::test::AppThread;
using kit::test::ClaimBounded;
using kit::test::ClaimResult;
using kit::test::kWait;
using Outcome = LaunchGuard::Outcome;

const char kSignature[] = "application/x-vnd.Kit-SingleLaunchTest";

// A screen shared with other processes, as the X11 display names its own,
// that keeps the activation tokens it is given, as the Wayland display does.
class SharedScreenLink : public kit::AppServerLink {
public:
    explicit SharedScreenLink(std::string screen) : fScreen(std::move(screen)) {}
    bool Connect(std::string*) override { return true; }
    std::string SharedScreen() override { return fScreen; }
    std::string LaunchToken() override { return ""; }
    void UseLaunchToken(const std::string& token) override {
        std::lock_guard<std::mutex> lock(fLock);
        fTokens.push_back(token);
    }

    std::vector<std::string> TokensUsed() {
        std::lock_guard<std::mutex> lock(fLock);
        return fTokens;
    }

private:
    std::string fScreen;
    std::mutex fLock;
    std::vector<std::string> fTokens;
};

class SingleLaunchAppTest : public kit::test::OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        fLink = std::make_unique<SharedScreenLink>("test screen " + std::to_string(getpid()) + " " +
                                                   test->name());
        fPrevious = kit::GetAppServerLink();
        kit::SetAppServerLink(fLink.get());
    }
    void TearDown() override {
        kit::SetAppServerLink(fPrevious);
        OffscreenTest::TearDown();
    }

    // The key that a later launch of this program on the screen claims.
    std::string LaterLaunchKey() {
        return kit::AppLaunchKey(kit::AppLaunchFlags(), fLink->SharedScreen());
    }

    std::unique_ptr<SharedScreenLink> fLink;

private:
    kit::AppServerLink* fPrevious = nullptr;
};

// Quits as soon as asked, leaving its windows to Run()'s end.
class QuittingApp : public BApplication {
public:
    QuittingApp() : BApplication(kSignature) {}
    bool QuitRequested() override { return true; }
};

// Counts the requests to come forward that reach it.
class RelaunchedWindow : public BWindow {
public:
    RelaunchedWindow() : BWindow(BRect(0, 0, 49, 29), "relaunched", B_TITLED_WINDOW, 0) {}
    void MessageReceived(BMessage* message) override {
        if (message->what == B_SILENT_RELAUNCH)
            fRelaunches++;
        BWindow::MessageReceived(message);
    }
    int fRelaunches = 0;
};

TEST_F(SingleLaunchAppTest, ALaterLaunchBringsTheWindowsForward) {
    QuittingApp app;
    auto* window = new RelaunchedWindow;
    window->Show();
    AppThread run(&app);

    ClaimResult later = ClaimBounded(LaterLaunchKey());
    EXPECT_EQ(Outcome::HandedOver, later.outcome);
    EXPECT_EQ("", later.said);
    // Handed over once the application had passed the request on, so the
    // window has it before anything posted after.
    std::optional<int> relaunches =
        kit::test::Read<int>(window, [window] { return window->fRelaunches; });
    ASSERT_TRUE(relaunches);
    EXPECT_EQ(1, *relaunches);

    app.PostMessage(B_QUIT_REQUESTED);
    EXPECT_TRUE(run.Join());
}

// The token the later launch was given is the display's to bring the
// windows forward with before they are asked to come; a launch without one
// leaves the display to make its own.
TEST_F(SingleLaunchAppTest, ALaterLaunchsTokenBringsTheWindowsForward) {
    QuittingApp app;
    auto* window = new RelaunchedWindow;
    window->Show();
    AppThread run(&app);

    ASSERT_EQ(Outcome::HandedOver, ClaimBounded(LaterLaunchKey(), "token-of-the-launch").outcome);
    EXPECT_EQ(fLink->TokensUsed(), std::vector<std::string>{"token-of-the-launch"});
    ASSERT_EQ(Outcome::HandedOver, ClaimBounded(LaterLaunchKey()).outcome);
    EXPECT_EQ(fLink->TokensUsed(), std::vector<std::string>{"token-of-the-launch"});
    EXPECT_EQ(kit::test::Read<int>(window, [window] { return window->fRelaunches; }), 2);

    app.PostMessage(B_QUIT_REQUESTED);
    EXPECT_TRUE(run.Join());
}

// A window never shown, asked to quit on the application's thread once its
// loop has ended: holds Run() there until the test lets it go.
class HoldingWindow : public BWindow {
public:
    HoldingWindow() : BWindow(BRect(0, 0, 49, 29), "holding", B_TITLED_WINDOW, 0) {}

    bool QuitRequested() override {
        std::unique_lock<std::mutex> lock(fLock);
        fReached = true;
        fChanged.notify_all();
        fChanged.wait_for(lock, kWait, [this] { return fReleased; });
        return true;
    }

    bool WaitReached() {
        std::unique_lock<std::mutex> lock(fLock);
        return fChanged.wait_for(lock, kWait, [this] { return fReached; });
    }
    void Release() {
        std::lock_guard<std::mutex> lock(fLock);
        fReleased = true;
        fChanged.notify_all();
    }

private:
    std::mutex fLock;
    std::condition_variable fChanged;
    bool fReached = false;
    bool fReleased = false;
};

TEST_F(SingleLaunchAppTest, ALaunchWhileTheApplicationEndsBecomesTheInstance) {
    QuittingApp app;
    auto* window = new HoldingWindow;
    AppThread run(&app);
    // Running, it takes launches.
    ASSERT_EQ(Outcome::HandedOver, ClaimBounded(LaterLaunchKey()).outcome);

    app.PostMessage(B_QUIT_REQUESTED);
    ASSERT_TRUE(window->WaitReached()) << "Run() did not quit the window";
    ClaimResult later = ClaimBounded(LaterLaunchKey());
    EXPECT_EQ(Outcome::Claimed, later.outcome) << later.said;
    later.guard.reset();

    window->Release();
    EXPECT_TRUE(run.Join());
}

}  // namespace
