// BApplication: the loop on the calling thread, the quit protocol, and the
// windows it quits and joins.
#include <Application.h>
#include <Message.h>
#include <Window.h>

#include "AppThread.h"
#include "EventLog.h"
#include "LooperCall.h"
#include "OffscreenTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <sstream>
#include <thread>

namespace {

using kit::test::AppThread;
using kit::test::EventLog;

std::string ThreadName(std::thread::id id) {
    std::ostringstream name;
    name << id;
    return name.str();
}

const char* kSignature = "application/x-vnd.Kit-Test";

// Logs the thread Run() started on, every message ("message <what>" and the
// thread), and QuitRequested() answers from a script.
class LoggingApp : public BApplication {
public:
    explicit LoggingApp(EventLog* log) : BApplication(kSignature), fLog(log) {}

    void ReadyToRun() override { fLog->Add("ready on " + ThreadName(std::this_thread::get_id())); }
    void MessageReceived(BMessage* message) override {
        fLog->Add("message " + std::to_string(message->what) + " on " +
                  ThreadName(std::this_thread::get_id()));
    }
    bool QuitRequested() override {
        fLog->Add("quit requested");
        return fQuitAnswers > 0 && --fQuitAnswers == 0;
    }

    int fQuitAnswers = 1;  // the n-th request is granted

private:
    EventLog* fLog;
};

// Logs what it is asked and where it is deleted; refuses to quit if told to.
class LoggingWindow : public BWindow {
public:
    LoggingWindow(EventLog* log, bool agree)
        : BWindow(BRect(0, 0, 49, 29), "logging", B_TITLED_WINDOW, 0), fAgree(agree), fLog(log) {}
    ~LoggingWindow() { fLog->Add("window deleted on " + ThreadName(std::this_thread::get_id())); }

    bool QuitRequested() override {
        fLog->Add("window asked on " + ThreadName(std::this_thread::get_id()));
        return fAgree;
    }

    bool fAgree;

private:
    EventLog* fLog;
};

class ApplicationTest : public kit::test::OffscreenTest {};

TEST_F(ApplicationTest, AMessagePostedFromAnotherThreadReachesTheLoop) {
    EventLog log;
    LoggingApp app(&log);
    AppThread run(&app);
    ASSERT_TRUE(log.WaitForCount(1));
    std::string runThread = log.Entries()[0].substr(sizeof("ready on ") - 1);

    std::thread poster([&] { EXPECT_EQ(be_app->PostMessage('post'), B_OK); });
    poster.join();
    std::string expected = "message " + std::to_string((uint32)'post') + " on " + runThread;
    ASSERT_TRUE(log.WaitFor(expected));

    app.PostMessage(B_QUIT_REQUESTED);
    EXPECT_TRUE(run.Join());
}

TEST_F(ApplicationTest, OnlyATrueQuitRequestedEndsRun) {
    EventLog log;
    LoggingApp app(&log);
    app.fQuitAnswers = 2;
    AppThread run(&app);

    ASSERT_TRUE(log.WaitForCount(1));
    std::string runThread = log.Entries()[0].substr(sizeof("ready on ") - 1);

    // The first request is refused: the loop goes on to the next message.
    app.PostMessage(B_QUIT_REQUESTED);
    app.PostMessage('next');
    ASSERT_TRUE(log.WaitFor("message " + std::to_string((uint32)'next') + " on " + runThread));
    EXPECT_FALSE(run.HasReturned());

    app.PostMessage(B_QUIT_REQUESTED);
    EXPECT_TRUE(run.Join());
    std::vector<std::string> entries = log.Entries();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "quit requested"), 2);
}

struct WindowCase {
    const char* name;
    bool agrees;
};

class ApplicationWindowTest : public kit::test::OffscreenTest,
                              public ::testing::WithParamInterface<WindowCase> {};

// The application does not ask its windows (its QuitRequested() says yes at
// once); Run() still asks each, quits it whatever it answers, and joins its
// thread before it returns.
TEST_P(ApplicationWindowTest, QuittingWithAWindowOpenJoinsItsThread) {
    EventLog log, appLog;
    LoggingApp app(&appLog);
    auto* window = new LoggingWindow(&log, GetParam().agrees);
    window->Show();
    std::optional<std::string> windowThread =
        kit::test::Read<std::string>(window, [] { return ThreadName(std::this_thread::get_id()); });
    ASSERT_TRUE(windowThread);

    AppThread run(&app);
    app.PostMessage(B_QUIT_REQUESTED);
    ASSERT_TRUE(run.Join());

    // Joined: everything the window's thread did is over by now.
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"window asked on " + *windowThread,
                                                       "window deleted on " + *windowThread}));
    EXPECT_EQ(app.CountWindows(), 0);
    EXPECT_TRUE(Display().Windows().empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, ApplicationWindowTest,
                         ::testing::Values(WindowCase{"Agrees", true},
                                           WindowCase{"Refuses", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without an override, QuitRequested() asks the windows: one that refuses
// keeps the application running.
TEST_F(ApplicationTest, TheDefaultQuitRequestedAsksEveryWindow) {
    class PlainApp : public BApplication {
    public:
        explicit PlainApp(EventLog* log) : BApplication(kSignature), fLog(log) {}
        void MessageReceived(BMessage* message) override {
            fLog->Add("message " + std::to_string(message->what));
        }

    private:
        EventLog* fLog;
    };
    EventLog log, appLog;
    PlainApp app(&appLog);
    auto* refusing = new LoggingWindow(&log, false);
    refusing->Show();
    AppThread run(&app);

    app.PostMessage(B_QUIT_REQUESTED);
    app.PostMessage('next');
    ASSERT_TRUE(appLog.WaitForCount(1));
    EXPECT_FALSE(run.HasReturned());
    EXPECT_EQ(app.CountWindows(), 1);

    EXPECT_EQ(log.Entries().size(), 1u) << "the window was asked once";

    ASSERT_TRUE(kit::test::RunOn(refusing, [&] { refusing->fAgree = true; }));
    app.PostMessage(B_QUIT_REQUESTED);
    EXPECT_TRUE(run.Join());
    ASSERT_EQ(log.Entries().size(), 3u);
    EXPECT_EQ(log.Entries()[2].rfind("window deleted", 0), 0u);
    EXPECT_EQ(app.CountWindows(), 0);
}

TEST_F(ApplicationTest, AWindowNeverShownGoesWithTheApplication) {
    EventLog log;
    {
        EventLog appLog;
        LoggingApp app(&appLog);
        new LoggingWindow(&log, true);
        EXPECT_EQ(app.CountWindows(), 1);
    }
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[1], "window deleted on " + ThreadName(std::this_thread::get_id()));
    EXPECT_EQ(be_app, nullptr);
}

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

// Launches that come while a window's thread is busy (in an alert's Go())
// wait for it as one request to come forward, not as one each.
TEST_F(ApplicationTest, RelaunchesWaitForABusyWindowAsOne) {
    EventLog appLog;
    LoggingApp app(&appLog);
    auto* window = new RelaunchedWindow;
    window->Show();
    AppThread run(&app);
    ASSERT_TRUE(appLog.WaitForCount(1));

    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    ASSERT_EQ(kit::test::Post(window, [released] { released.wait_for(kit::test::kWait); }), B_OK);
    for (int i = 0; i < 100000; i++)
        ASSERT_EQ(app.PostMessage(B_SILENT_RELAUNCH), B_OK);
    // Once the application has handled this, it has passed every one on.
    app.PostMessage('done');
    ASSERT_TRUE(appLog.WaitForCount(2));
    release.set_value();

    std::optional<int> relaunches =
        kit::test::Read<int>(window, [window] { return window->fRelaunches; });
    ASSERT_TRUE(relaunches);
    EXPECT_EQ(*relaunches, 1);
    app.PostMessage(B_QUIT_REQUESTED);
    EXPECT_TRUE(run.Join());
}

TEST_F(ApplicationTest, ABadSignatureIsReportedAndRunReturnsAtOnce) {
    status_t error = B_OK;
    BApplication app("text/plain", &error);
    EXPECT_EQ(error, B_BAD_VALUE);
    EXPECT_EQ(app.InitCheck(), B_BAD_VALUE);
    EXPECT_EQ(app.Run(), B_BAD_VALUE);
}

}  // namespace
