// BLooper: its own thread, posting from any thread, the handler chain, the
// lock with a timeout, and quitting.
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>

#include "EventLog.h"
#include "LooperCall.h"
#include "ThreadStarvation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <sstream>
#include <utility>
#include <thread>
#include <vector>

namespace {

using kit::test::EventLog;

// A thread id can be compared or streamed but not converted directly, so streaming makes it text
// that fits an EventLog.
std::string ThreadName(std::thread::id id) {
    std::ostringstream name;
    name << id;
    return name.str();
}

// Logs each message as "<what as number>:<field "tag">" and the thread that
// handled it.
class LoggingLooper : public BLooper {
public:
    // `threads` may be null when a test does not care where messages ran. `log` may not, and it
    // must outlive the looper, whose destructor still writes to it.
    LoggingLooper(EventLog* log, EventLog* threads)
        : BLooper("logger"), fLog(log), fThreads(threads) {}
    ~LoggingLooper() { fLog->Add("deleted on " + ThreadName(std::this_thread::get_id())); }

    void MessageReceived(BMessage* message) override {
        const char* tag = "";
        message->FindString("tag", &tag);
        // The thread is logged before the tag, so a test that has waited for a number of tags
        // finds at least as many thread entries.
        if (fThreads != nullptr)
            fThreads->Add(ThreadName(std::this_thread::get_id()));
        fLog->Add(tag);
    }

    bool QuitRequested() override { return fAgree; }

    // Read by QuitRequested() on the looper's thread, so a test changes it there through RunOn
    // while the loop runs.
    bool fAgree = false;

private:
    EventLog* fLog;
    EventLog* fThreads;
};

BMessage Tagged(const std::string& tag) {
    BMessage message('tagd');
    message.AddString("tag", tag);
    return message;
}

TEST(LooperTest, MessagesFromOtherThreadsArriveInOrderOnTheLoopersThread) {
    EventLog log, threads;
    auto* looper = new LoggingLooper(&log, &threads);
    looper->Run();

    const int kPerSender = 50;
    std::vector<std::thread> senders;
    for (char sender : {'a', 'b'}) {
        senders.emplace_back([looper, sender] {
            for (int i = 0; i < kPerSender; i++) {
                BMessage message = Tagged(std::string(1, sender) + std::to_string(i));
                EXPECT_EQ(looper->PostMessage(&message), B_OK);
            }
        });
    }
    for (std::thread& sender : senders)
        sender.join();
    ASSERT_TRUE(log.WaitForCount(2 * kPerSender));

    // Each sender's messages keep their order.
    int next[2] = {0, 0};
    // For the entry "b7" the sender is 'b' - 'a' = 1 and "7" must equal next[1]. How the two
    // senders interleave is left open; only the order within each one counts.
    for (const std::string& entry : log.Entries()) {
        int sender = entry[0] - 'a';
        EXPECT_EQ(entry.substr(1), std::to_string(next[sender])) << entry;
        next[sender]++;
    }
    std::vector<std::string> handledOn = threads.Entries();
    std::string loopThread = handledOn.front();
    for (const std::string& thread : handledOn)
        EXPECT_EQ(thread, loopThread);
    EXPECT_NE(loopThread, ThreadName(std::this_thread::get_id()));

    // Quit from another thread returns once the looper is deleted, on its thread.
    looper->Lock();
    // Quit() needs the looper locked by its caller and deletes it, so the pointer is dead from
    // here on and only the logs are looked at.
    looper->Quit();
    EXPECT_EQ(log.Entries().back(), "deleted on " + loopThread);
}

// A handler that handles nothing itself.
class PassingHandler : public BHandler {
public:
    PassingHandler() : BHandler("passing") {}
};

// The prefix tells an entry made here from one the looper logs itself, which is the bare tag.
class LoggingHandler : public BHandler {
public:
    explicit LoggingHandler(EventLog* log) : BHandler("logging"), fLog(log) {}
    void MessageReceived(BMessage* message) override {
        const char* tag = "";
        message->FindString("tag", &tag);
        fLog->Add(std::string("next handler got ") + tag);
    }

private:
    EventLog* fLog;
};

TEST(LooperTest, AnUnhandledMessageGoesToTheNextHandlerAndOtherwiseIsDropped) {
    EventLog log;
    auto* looper = new LoggingLooper(&log, nullptr);
    PassingHandler first;
    LoggingHandler second(&log);
    PassingHandler lone;
    looper->AddHandler(&first);
    looper->AddHandler(&second);
    looper->AddHandler(&lone);
    // The two chains differ: `first` leads to `second`, which logs what it gets, while `lone`
    // leads nowhere. Without the null, a message for `lone` could go on to the looper and be
    // logged there.
    first.SetNextHandler(&second);
    lone.SetNextHandler(nullptr);
    looper->Run();

    BMessage passed = Tagged("passed");
    BMessage dropped = Tagged("dropped");
    BMessage after = Tagged("after");
    ASSERT_EQ(looper->PostMessage(&passed, &first), B_OK);
    ASSERT_EQ(looper->PostMessage(&dropped, &lone), B_OK);
    ASSERT_EQ(looper->PostMessage(&after), B_OK);
    // "after" was posted last and the queue keeps its order, so once it is logged the other two
    // have been dispatched. The absence of "dropped" from the log then means it was dropped and is
    // not merely late.
    ASSERT_TRUE(log.WaitFor("after"));
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"next handler got passed", "after"}));

    // A handler of another looper is refused at the door.
    LoggingHandler stranger(&log);
    BMessage refused = Tagged("refused");
    EXPECT_EQ(looper->PostMessage(&refused, &stranger), B_BAD_HANDLER);

    // The handlers live on this test's stack, so they are taken off the looper, on its own thread,
    // before it quits and before they go out of scope.
    ASSERT_TRUE(kit::test::RunOn(looper, [&] {
        looper->RemoveHandler(&first);
        looper->RemoveHandler(&second);
        looper->RemoveHandler(&lone);
    }));
    looper->Lock();
    looper->Quit();
}

TEST(LooperTest, QuitRequestedDecidesAndAMessengerOutlivesTheLooper) {
    EventLog log;
    auto* looper = new LoggingLooper(&log, nullptr);
    BMessenger messenger(looper);
    looper->Run();

    // Refused: the looper goes on.
    ASSERT_EQ(messenger.SendMessage(B_QUIT_REQUESTED), B_OK);
    // Queued behind the quit request, so its arrival shows that the request was dealt with and the
    // loop went on.
    BMessage still = Tagged("still running");
    ASSERT_EQ(messenger.SendMessage(&still), B_OK);
    ASSERT_TRUE(log.WaitFor("still running"));
    EXPECT_TRUE(messenger.IsValid());

    ASSERT_TRUE(kit::test::RunOn(looper, [&] { looper->fAgree = true; }));
    ASSERT_EQ(messenger.SendMessage(B_QUIT_REQUESTED), B_OK);
    // The two entries are "still running" and the destructor's. From then on only the messenger
    // may be used, as `looper` points to a deleted object.
    ASSERT_TRUE(log.WaitForCount(2));
    EXPECT_EQ(log.Entries().back().rfind("deleted on ", 0), 0u);
    EXPECT_FALSE(messenger.IsValid());
    BMessage late = Tagged("late");
    EXPECT_EQ(messenger.SendMessage(&late), B_BAD_PORT_ID);
}

TEST(LooperTest, CurrentMessageIsTheMessageBeingDispatched) {
    class Checking : public BLooper {
    public:
        explicit Checking(EventLog* log) : fLog(log) {}
        void MessageReceived(BMessage* message) override {
            // Both conditions are checked inside the dispatch, on the looper's thread, since
            // IsLocked() asks about the calling thread.
            fLog->Add(CurrentMessage() == message && IsLocked() ? "current and locked" : "wrong");
        }

    private:
        EventLog* fLog;
    };
    EventLog log;
    auto* looper = new Checking(&log);
    looper->Run();
    ASSERT_EQ(looper->PostMessage('chck'), B_OK);
    ASSERT_TRUE(log.WaitForCount(1));
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"current and locked"}));
    // Read returns an optional, so comparing it with true also fails the test when no value came
    // back.
    EXPECT_EQ(kit::test::Read<bool>(looper, [&] { return looper->CurrentMessage() == nullptr; }),
              true);
    looper->Lock();
    looper->Quit();
}

// The queue holds what waits while the looper's thread is busy, one for each
// message posted, and nothing once they were dispatched.
TEST(LooperTest, TheMessageQueueHoldsWhatWaitsToBeDispatched) {
    EventLog log;
    auto* looper = new LoggingLooper(&log, nullptr);
    looper->Run();
    EXPECT_TRUE(looper->MessageQueue()->IsEmpty());
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    ASSERT_EQ(kit::test::Post(looper,
                              [&log, released] {
                                  log.Add("busy");
                                  // The wait is bounded so that a test which fails before
                                  // releasing the promise does not hold the looper's thread for
                                  // good.
                                  released.wait_for(kit::test::kWait);
                              }),
              B_OK);
    // Once "busy" is logged the blocking call is already running, so the count below covers just
    // the three tagged messages and cannot change until the release.
    ASSERT_TRUE(log.WaitFor("busy"));
    for (const char* tag : {"one", "two", "three"}) {
        BMessage message = Tagged(tag);
        ASSERT_EQ(looper->PostMessage(&message), B_OK);
    }
    EXPECT_EQ(looper->MessageQueue()->CountMessages(), 3);
    EXPECT_FALSE(looper->MessageQueue()->IsEmpty());
    release.set_value();
    ASSERT_TRUE(log.WaitFor("three"));
    EXPECT_EQ(kit::test::Read<int32>(looper,
                                     [looper] { return looper->MessageQueue()->CountMessages(); }),
              0);
    looper->Lock();
    looper->Quit();
}

// A timed lock takes a free looper, nests with Lock() on the thread that holds
// it, and gives up while another thread holds it, leaving the looper as it
// was: its own thread still gets the lock for the next message.
TEST(LooperTest, LockWithTimeoutTakesAFreeLockNestsAndGivesUpBehindAnotherThread) {
    EventLog log;
    auto* looper = new LoggingLooper(&log, nullptr);
    looper->Run();
    // bigtime_t counts microseconds, so the tests' bound is converted to that unit.
    const bigtime_t patient = std::chrono::microseconds(kit::test::kWait).count();

    ASSERT_EQ(looper->LockWithTimeout(patient), B_OK);
    EXPECT_TRUE(looper->IsLocked());
    ASSERT_TRUE(looper->Lock());
    EXPECT_EQ(looper->LockWithTimeout(patient), B_OK);
    // Three locks were taken, two timed and one plain, and each needs its own Unlock(). After two
    // of them the count is still one, so the looper stays locked until the third.
    looper->Unlock();
    looper->Unlock();
    EXPECT_TRUE(looper->IsLocked());
    looper->Unlock();
    EXPECT_FALSE(looper->IsLocked());

    ASSERT_TRUE(looper->Lock());
    auto behind = std::async(std::launch::async, [looper] {
        // 1000 microseconds is one millisecond, short enough to run out while the test's thread
        // holds the lock. IsLocked() is asked here because the answer concerns this thread and not
        // the holder.
        const status_t status = looper->LockWithTimeout(1000);
        return std::make_pair(status, looper->IsLocked());
    });
    const bool answered = behind.wait_for(kit::test::kWait) == std::future_status::ready;
    // Unlocked before the assertion, which returns from the test on failure: the future's
    // destructor waits for its task, and a task still stuck behind this lock would never end.
    looper->Unlock();
    ASSERT_TRUE(answered);
    const std::pair<status_t, bool> refused = behind.get();
    EXPECT_EQ(refused.first, B_TIMED_OUT);
    EXPECT_FALSE(refused.second);

    auto after = std::async(std::launch::async, [looper, timeout = patient] {
        const status_t status = looper->LockWithTimeout(timeout);
        // A lock belongs to the thread that took it, so this task has to release it itself;
        // otherwise the looper could not dispatch the message posted next.
        if (status == B_OK)
            looper->Unlock();
        return status;
    });
    EXPECT_EQ(after.get(), B_OK);
    BMessage message = Tagged("handled");
    ASSERT_EQ(looper->PostMessage(&message), B_OK);
    EXPECT_TRUE(log.WaitFor("handled"));
    looper->Lock();
    looper->Quit();
}

// With no room for another thread, Run() reports it instead of throwing.
TEST(LooperDeathTest, RunFailsWhenNoThreadCanStart) {
    if (!kit::test::CanStarveThreads())
        GTEST_SKIP() << "the sanitizers' address space cannot be limited";
    // This style runs the test program afresh for the child instead of carrying on from a bare
    // fork, which matters when other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The limit on threads is set in the child process only, so it ends with it and later tests
    // are unaffected. The exit code tells the results apart: 0 when Run() returned
    // B_NO_MORE_THREADS, 1 when it returned anything else, 2 when the limit could not be set.
    EXPECT_EXIT(
        {
            auto* looper = new BLooper("starved");
            if (!kit::test::StarveThreads())
                _exit(2);
            const thread_id result = looper->Run();
            _exit(result == B_NO_MORE_THREADS ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
