// LaunchGuard: a later launch is handed over only when the instance that
// holds the key took its request and answered. Whatever else the holder does
// (a process frozen before its listener runs, while it reads, before it
// answers; one that closes, answers wrongly, or is another user) leaves the
// launch to run as one more instance, saying so.
#include "app/LaunchProtocol.h"
#include "app/LaunchGuard.h"

#include "BoundedClaim.h"
#include "Timeouts.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using kit::LaunchAddress;
using kit::LaunchGuard;
using kit::test::ClaimBounded;
using kit::test::ClaimResult;
using kit::test::kWait;
using Outcome = LaunchGuard::Outcome;

const char kNotAnswered[] = "the running instance does not answer";

// A key that no other test, run or program holds.
std::string UniqueKey() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string("kit-launch-guard-test\n") + std::to_string(getpid()) + "\n" +
           test->test_suite_name() + "." + test->name();
}

int WaitReadable(int fd, int timeoutMs) {
    pollfd poller = {fd, POLLIN, 0};
    int ready;
    do {
        ready = poll(&poller, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    return ready;
}

// What a process holding the key does with a launch that connects to it.
enum class Holder {
    NeverAccepts,       // frozen before its listener runs: the backlog takes it
    NeverReads,         // frozen once it accepted
    NeverAnswers,       // frozen once it read the request
    ClosesUnanswered,   // ending: it reads the request and closes
    AnswersAnotherByte  // not the answer the launch waits for
};

// Holds the key's name, as a running instance would, and misbehaves.
class MisbehavingHolder {
public:
    MisbehavingHolder(const std::string& key, Holder behaviour) : fBehaviour(behaviour) {
        const LaunchAddress address = kit::LaunchAddressFor(key);
        fSocket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        fBound = fSocket >= 0 && bind(fSocket, address.Raw(), address.length) == 0 &&
                 listen(fSocket, 16) == 0 && pipe2(fStop, O_CLOEXEC) == 0;
        if (fBound && behaviour != Holder::NeverAccepts)
            fThread = std::thread([this] { Serve(); });
    }

    ~MisbehavingHolder() {
        if (fThread.joinable()) {
            (void)!write(fStop[1], "", 1);
            fThread.join();
        }
        for (int connection : fConnections)
            close(connection);
        for (int fd : {fSocket, fStop[0], fStop[1]}) {
            if (fd >= 0)
                close(fd);
        }
    }

    bool Bound() const { return fBound; }

    // Whether a launch connected, and whether it asked to come forward (what
    // is left in the backlog is taken now, the launch having given up).
    bool SawConnection() {
        return Saw([this] { return fConnected > 0; });
    }
    bool SawRequest() {
        return Saw([this] { return fAsked > 0; });
    }

private:
    void Serve() {
        for (;;) {
            pollfd pollers[2] = {{fSocket, POLLIN, 0}, {fStop[0], POLLIN, 0}};
            if (poll(pollers, 2, int(kWait.count())) <= 0 || pollers[1].revents != 0)
                return;
            const int connection = accept4(fSocket, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            Count(&fConnected);
            if (fBehaviour == Holder::NeverReads) {
                fConnections.push_back(connection);
                continue;
            }
            char request = 0;
            if (WaitReadable(connection, int(kWait.count())) == 1 &&
                read(connection, &request, 1) == 1 && request == kit::kLaunchComeForward)
                Count(&fAsked);
            if (fBehaviour == Holder::AnswersAnotherByte)
                (void)!send(connection, "N", 1, MSG_NOSIGNAL);
            if (fBehaviour == Holder::NeverAnswers)
                fConnections.push_back(connection);
            else
                close(connection);
        }
    }

    void Count(int* counter) {
        std::lock_guard<std::mutex> hold(fLock);
        (*counter)++;
        fCounted.notify_all();
    }

    bool Saw(const std::function<bool()>& seen) {
        while (fBehaviour == Holder::NeverAccepts && WaitReadable(fSocket, 0) == 1) {
            const int connection = accept4(fSocket, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                break;
            Count(&fConnected);
            char request = 0;
            if (WaitReadable(connection, 0) == 1 && read(connection, &request, 1) == 1 &&
                request == kit::kLaunchComeForward)
                Count(&fAsked);
            close(connection);
        }
        std::unique_lock<std::mutex> hold(fLock);
        return fCounted.wait_for(hold, kWait, seen);
    }

    const Holder fBehaviour;
    int fSocket = -1;
    int fStop[2] = {-1, -1};
    bool fBound = false;
    std::thread fThread;
    std::vector<int> fConnections;
    std::mutex fLock;
    std::condition_variable fCounted;
    int fConnected = 0;
    int fAsked = 0;
};

struct HolderCase {
    const char* name;
    Holder behaviour;
    bool reads;  // the holder reads the request, so the test can see it came
};

void PrintTo(const HolderCase& c, std::ostream* out) {
    *out << c.name;
}

class LaunchGuardHolderTest : public ::testing::TestWithParam<HolderCase> {};

TEST_P(LaunchGuardHolderTest, ALaunchThatGetsNoAnswerRunsAsAnotherInstance) {
    const std::string key = UniqueKey();
    MisbehavingHolder holder(key, GetParam().behaviour);
    ASSERT_TRUE(holder.Bound());

    ClaimResult claim = ClaimBounded(key);
    EXPECT_EQ(Outcome::Unavailable, claim.outcome);
    EXPECT_EQ(nullptr, claim.guard);
    EXPECT_NE(std::string::npos, claim.said.find(kNotAnswered)) << claim.said;
    // The launch did reach the holder, and asked.
    EXPECT_TRUE(holder.SawConnection());
    if (GetParam().reads) {
        EXPECT_TRUE(holder.SawRequest());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Holders, LaunchGuardHolderTest,
    ::testing::Values(HolderCase{"NeverAccepts", Holder::NeverAccepts, true},
                      HolderCase{"NeverReads", Holder::NeverReads, false},
                      HolderCase{"NeverAnswers", Holder::NeverAnswers, true},
                      HolderCase{"ClosesUnanswered", Holder::ClosesUnanswered, true},
                      HolderCase{"AnswersAnotherByte", Holder::AnswersAnotherByte, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The instance itself, from its claim to its answer.
class LaunchGuardTest : public ::testing::Test {};

TEST_F(LaunchGuardTest, TheInstanceThatTakesTheRequestHandsTheLaunchOver) {
    const std::string key = UniqueKey();
    ClaimResult first = ClaimBounded(key);
    ASSERT_EQ(Outcome::Claimed, first.outcome);
    ASSERT_NE(nullptr, first.guard);
    std::atomic<int> relaunches{0};
    first.guard->Listen([&](const std::string&) {
        relaunches++;
        return true;
    });

    ClaimResult second = ClaimBounded(key);
    EXPECT_EQ(Outcome::HandedOver, second.outcome);
    EXPECT_EQ(nullptr, second.guard);
    EXPECT_EQ("", second.said);
    EXPECT_EQ(1, relaunches.load());
}

// An instance that cannot take the request (its loop has ended, say) leaves
// the launch to run on, though it read the request.
TEST_F(LaunchGuardTest, ARequestTheInstanceDidNotTakeIsNotAnswered) {
    const std::string key = UniqueKey();
    ClaimResult first = ClaimBounded(key);
    ASSERT_EQ(Outcome::Claimed, first.outcome);
    std::atomic<int> relaunches{0};
    first.guard->Listen([&](const std::string&) {
        relaunches++;
        return false;
    });

    ClaimResult second = ClaimBounded(key);
    EXPECT_EQ(Outcome::Unavailable, second.outcome);
    EXPECT_NE(std::string::npos, second.said.find(kNotAnswered)) << second.said;
    EXPECT_GE(relaunches.load(), 1);
}

TEST_F(LaunchGuardTest, AnInstanceNotYetListeningLeavesTheLaunchUnanswered) {
    const std::string key = UniqueKey();
    ClaimResult first = ClaimBounded(key);
    ASSERT_EQ(Outcome::Claimed, first.outcome);

    ClaimResult second = ClaimBounded(key);
    EXPECT_EQ(Outcome::Unavailable, second.outcome);
    EXPECT_NE(std::string::npos, second.said.find(kNotAnswered)) << second.said;
}

TEST_F(LaunchGuardTest, TheKeyIsFreeOnceTheInstanceEnds) {
    const std::string key = UniqueKey();
    ClaimResult first = ClaimBounded(key);
    ASSERT_EQ(Outcome::Claimed, first.outcome);
    first.guard->Listen([](const std::string&) { return true; });
    first.guard.reset();

    ClaimResult second = ClaimBounded(key);
    EXPECT_EQ(Outcome::Claimed, second.outcome);
    EXPECT_NE(nullptr, second.guard);
}

// A process of another user that holds the name and answers as an instance
// would is not trusted: the launch runs as an instance of its own.
TEST_F(LaunchGuardTest, AHolderOfAnotherUserIsNotHandedTheLaunch) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can run a holder as another user";
    const std::string key = UniqueKey();
    const LaunchAddress address = kit::LaunchAddressFor(key);
    int ready[2];
    ASSERT_EQ(0, pipe2(ready, O_CLOEXEC));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Answers every launch that asks, as the instance would.
        alarm(60);
        close(ready[0]);
        const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0 || server < 0 ||
            bind(server, address.Raw(), address.length) != 0 || listen(server, 16) != 0 ||
            write(ready[1], "", 1) != 1)
            _exit(1);
        for (;;) {
            const int connection = accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
            char request;
            if (connection >= 0 && read(connection, &request, 1) == 1)
                (void)!send(connection, &kit::kLaunchAgreed, 1, MSG_NOSIGNAL);
            if (connection >= 0)
                close(connection);
        }
    }
    close(ready[1]);
    char byte;
    const bool holding =
        WaitReadable(ready[0], int(kWait.count())) == 1 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);

    if (holding) {
        ClaimResult claim = ClaimBounded(key);
        EXPECT_EQ(Outcome::Unavailable, claim.outcome);
        EXPECT_EQ(nullptr, claim.guard);
    }
    kill(child, SIGKILL);
    int status;
    waitpid(child, &status, 0);
    ASSERT_TRUE(holding) << "the other user's holder did not start";
}

// The activation token a later launch was given reaches the instance as it
// was, or not at all where it is not one that may be handed to a display.
struct TokenCase {
    const char* name;
    std::string given;
    std::string received;
};

void PrintTo(const TokenCase& c, std::ostream* out) {
    *out << c.name;
}

class LaunchGuardTokenTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(LaunchGuardTokenTest, ReachesTheInstanceWhenItIsOne) {
    const std::string key = UniqueKey();
    ClaimResult first = ClaimBounded(key);
    ASSERT_EQ(Outcome::Claimed, first.outcome);
    std::mutex lock;
    std::vector<std::string> received;
    first.guard->Listen([&](const std::string& token) {
        std::lock_guard<std::mutex> hold(lock);
        received.push_back(token);
        return true;
    });

    ClaimResult second = ClaimBounded(key, GetParam().given);
    EXPECT_EQ(Outcome::HandedOver, second.outcome) << second.said;
    std::lock_guard<std::mutex> hold(lock);
    EXPECT_EQ(received, std::vector<std::string>{GetParam().received});
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, LaunchGuardTokenTest,
    ::testing::Values(TokenCase{"None", "", ""},
                      TokenCase{"Desktops", "sway/1f3a-77:x.y_z", "sway/1f3a-77:x.y_z"},
                      TokenCase{"Longest", std::string(255, 't'), std::string(255, 't')},
                      TokenCase{"TooLong", std::string(256, 't'), ""},
                      TokenCase{"WithASpace", "one two", ""},
                      TokenCase{"WithALineFeed", "one\ntwo", ""},
                      TokenCase{"NotAscii", "caf\xc3\xa9", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A request whose token is cut short or is none is still a request to come
// forward, without a token; the instance neither waits for the rest nor takes
// what came.
TEST_F(LaunchGuardTest, ARequestWithABrokenTokenComesForwardWithoutOne) {
    const std::string key = UniqueKey();
    ClaimResult first = ClaimBounded(key);
    ASSERT_EQ(Outcome::Claimed, first.outcome);
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> received;
    first.guard->Listen([&](const std::string& token) {
        std::lock_guard<std::mutex> hold(lock);
        received.push_back(token);
        changed.notify_all();
        return true;
    });
    const LaunchAddress address = kit::LaunchAddressFor(key);
    // The length byte, then what came of the token.
    const std::string requests[] = {
        std::string("A"),                      // no length: a launch that says no more
        std::string("A") + '\x0a' + "abc",     // cut short
        std::string("A") + '\x03' + "a\x01b",  // a control character
    };
    for (const std::string& request : requests) {
        const int launch = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(launch, 0);
        ASSERT_EQ(0, connect(launch, address.Raw(), address.length));
        ASSERT_EQ(ssize_t(request.size()), send(launch, request.data(), request.size(), 0));
        shutdown(launch, SHUT_WR);
        char answer = 0;
        EXPECT_EQ(1, WaitReadable(launch, int(kWait.count())));
        EXPECT_EQ(1, read(launch, &answer, 1));
        EXPECT_EQ(kit::kLaunchAgreed, answer);
        close(launch);
    }
    std::unique_lock<std::mutex> hold(lock);
    ASSERT_TRUE(changed.wait_for(hold, kWait, [&] { return received.size() == 3; }));
    EXPECT_EQ(received, (std::vector<std::string>{"", "", ""}));
}

}  // namespace
