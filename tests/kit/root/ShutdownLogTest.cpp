// The kit's shutdown command appends one whole line to its log, or nothing:
// arguments are escaped so that none can start a line of its own, a write
// the disk cannot take is undone and reported, and the log is a regular file
// of one name inside the boot volume (links that stay inside are followed;
// links out, hard links, pipes and folders are refused at once, and nothing
// outside the volume is touched). Each run is bounded.
#include "TempBootVolume.h"
#include "WithoutOpenat2.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kit::test::FolderContents;
using kit::test::ReadFile;
using kit::test::WriteFile;

const char kLog[] = "var/log/shutdown-requests";
// "2026-12-14T18:59:06.863Z"
const size_t kTimestampLength = 24;

// How the command looks names up on the volume.
enum class Lookup { kKernel, kWalk };
const Lookup kLookups[] = {Lookup::kKernel, Lookup::kWalk};

size_t Lines(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

class ShutdownLog : public ::testing::Test {
protected:
    void SetUp() override { WriteFile(fOutside.Path() / "victim", "keep\n"); }

    struct Run {
        bool unsupported = false;  // the walk was asked for and cannot be had
        bool exited = false;
        int exitCode = -1;
        int signal = 0;  // the signal that ended it, if one did
        std::string err;
    };
    struct Options {
        std::vector<std::string> args = {"-r"};
        Lookup lookup = Lookup::kKernel;
        rlim_t fileSizeLimit = RLIM_INFINITY;
    };
    // Runs the command on the volume. The command must end by itself: an
    // alarm that survives exec kills it after a while if it does not.
    Run RunShutdown(const Options& options) {
        const int kUnsupported = 77;
        const std::string errPath = fOutside / "stderr";
        std::vector<char*> argv = {const_cast<char*>("shutdown")};
        for (const std::string& arg : options.args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        pid_t child = fork();
        if (child == 0) {
            int fd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0 || dup2(fd, 2) < 0)
                _exit(126);
            // As a shell leaves it, whatever the test runner does with it.
            signal(SIGXFSZ, SIG_DFL);
            const rlimit limit = {options.fileSizeLimit, options.fileSizeLimit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(126);
            if (options.lookup == Lookup::kWalk && !HideOpenat2())
                _exit(kUnsupported);
            alarm(20);
            execv(KIT_SHUTDOWN, argv.data());
            _exit(127);
        }
        Run run;
        int status = 0;
        if (child > 0 && waitpid(child, &status, 0) == child) {
            run.exited = WIFEXITED(status);
            run.exitCode = run.exited ? WEXITSTATUS(status) : -1;
            run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            run.unsupported = run.exitCode == kUnsupported;
        }
        run.err = ReadFile(errPath);
        fs::remove(errPath);
        return run;
    }
    Run RunShutdown() { return RunShutdown(Options()); }

    kit::test::TempBootVolume fBoot;
    kit::test::TempFolder fOutside;
};

TEST_F(ShutdownLog, AppendsALineToARegularFile) {
    WriteFile(fBoot.Host(kLog), "earlier\n");
    Run run = RunShutdown();
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string log = ReadFile(fBoot.Host(kLog));
    ASSERT_EQ(log.rfind("earlier\n", 0), 0u) << log;
    EXPECT_EQ(log.find(" restart requested -r\n"), log.size() - 22) << log;
    EXPECT_NE(run.err.find("recorded in " + fBoot.Host(kLog).string()), std::string::npos)
        << run.err;
}

// Whatever the arguments hold, a run writes one line, which says what they
// were: a line feed cannot forge a record, nor an escape sequence reach the
// terminal of whoever reads the log.
TEST_F(ShutdownLog, ArgumentsAreEscapedIntoOneLine) {
    struct Case {
        const char* name;
        const char* arg;
        const char* written;
    };
    const Case cases[] = {
        {"line feed", "x\n2099-01-01T00:00:00.000Z restart requested FORGED",
         "x\\n2099-01-01T00:00:00.000Z restart requested FORGED"},
        {"terminal escapes", "\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {"backslash", "C:\\new\\", "C:\\\\new\\\\"},
        {"other controls", "a\rb\tc\x7f", "a\\x0db\\x09c\\x7f"},
        {"C1 control in UTF-8",
         "\xc2\x9b"
         "31m",
         "\\xc2\\x9b31m"},
        {"not UTF-8", "\xff-\xe2\x82", "\\xff-\\xe2\\x82"},
        {"UTF-8 text stays", "Zürich — 東京 🙂", "Zürich — 東京 🙂"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(fBoot.Host(kLog));
        Run run = RunShutdown({{"-r", c.arg, "x"}});
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const std::string log = ReadFile(fBoot.Host(kLog));
        EXPECT_EQ(Lines(log), 1u) << log;
        ASSERT_GT(log.size(), kTimestampLength) << log;
        EXPECT_EQ(log.substr(kTimestampLength),
                  std::string(" restart requested -r ") + c.written + " x\n");
    }
}

// A record the file cannot take whole (here past a file-size limit, as on a
// full disk) leaves the log as it was: the next record starts a line of its
// own. The command says so and is not killed for it.
struct Limit {
    const char* name;
    off_t room;  // bytes the log may still grow by, fewer than a record
};

const Limit kLimits[] = {
    {"PartOfTheRecordFits", 10},
    {"NothingFits", 0},
};

void PrintTo(const Limit& limit, std::ostream* out) {
    *out << limit.name;
}

class ShutdownLogLimit : public ShutdownLog, public ::testing::WithParamInterface<Limit> {};

TEST_P(ShutdownLogLimit, LeavesTheLogAsItWasAndSaysSo) {
    // Longer than the message the command writes under the same limit.
    std::string before;
    for (int i = 0; i < 512; i++)
        before += "earlier\n";
    WriteFile(fBoot.Host(kLog), before);

    Options limited;
    limited.fileSizeLimit = static_cast<rlim_t>(before.size() + GetParam().room);
    Run run = RunShutdown(limited);
    ASSERT_TRUE(run.exited) << "ended by signal " << run.signal << " (" << strsignal(run.signal)
                            << ")";
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(fBoot.Host(kLog).string() + ": " + strerror(EFBIG)), std::string::npos)
        << run.err;
    EXPECT_EQ(ReadFile(fBoot.Host(kLog)), before);

    run = RunShutdown();
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string log = ReadFile(fBoot.Host(kLog));
    ASSERT_EQ(log.substr(0, before.size()), before);
    const std::string record = log.substr(before.size());
    EXPECT_EQ(Lines(record), 1u) << record;
    EXPECT_EQ(record.find(" restart requested -r\n"), kTimestampLength) << record;
}

INSTANTIATE_TEST_SUITE_P(Table, ShutdownLogLimit, ::testing::ValuesIn(kLimits),
                         [](const auto& info) { return std::string(info.param.name); });

// Appenders take turns on the log's lock: one that held it would have the
// record written under it. Past a bound the command gives up and says so.
TEST_F(ShutdownLog, ALogHeldLockedIsLeftAlone) {
    WriteFile(fBoot.Host(kLog), "earlier\n");
    int holder = open(fBoot.Host(kLog).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);

    Run run = RunShutdown();
    close(holder);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(fBoot.Host(kLog).string() + ": another process holds it locked"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadFile(fBoot.Host(kLog)), "earlier\n");
}

// A link at the log's name that stays inside the volume is followed, with the
// kernel's lookup and with the walk: the records go to the file it leads to,
// made there if missing, and the link stays.
struct Follow {
    const char* name;
    const char* link;    // at the log's name
    const char* target;  // where the records go, on the volume
    std::function<void(const fs::path& boot)> prepare;
};

const Follow kFollows[] = {
    {"LinkBesideIt", "kept-requests", "var/log/kept-requests",
     [](const fs::path& boot) { WriteFile(boot / "var/log/kept-requests", "earlier\n"); }},
    {"LinkToAnotherFolder", "../../home/requests", "home/requests",
     [](const fs::path& boot) { WriteFile(boot / "home/requests", "earlier\n"); }},
    {"LinkThroughALinkedFolder", "../../home/logs/requests", "data/requests",
     [](const fs::path& boot) {
         WriteFile(boot / "data/requests", "earlier\n");
         fs::create_directories(boot / "home");
         fs::create_symlink("../data", boot / "home/logs");
     }},
    {"LinkToAFileNotMadeYet", "../../home/requests", "home/requests",
     [](const fs::path& boot) { fs::create_directories(boot / "home"); }},
};

void PrintTo(const Follow& follow, std::ostream* out) {
    *out << follow.name;
}

class ShutdownLogFollow : public ShutdownLog, public ::testing::WithParamInterface<Follow> {};

TEST_P(ShutdownLogFollow, AppendsToTheFileTheLinkLeadsTo) {
    const Follow& follow = GetParam();
    follow.prepare(fBoot.Path());
    fs::create_directories(fBoot.Host(kLog).parent_path());
    fs::create_symlink(follow.link, fBoot.Host(kLog));
    const std::string before = ReadFile(fBoot.Host(follow.target));
    const auto outsideBefore = FolderContents(fOutside.Path());

    size_t runs = 0;
    for (Lookup lookup : kLookups) {
        SCOPED_TRACE(lookup == Lookup::kKernel ? "openat2" : "walk");
        Options options;
        options.lookup = lookup;
        Run run = RunShutdown(options);
        if (run.unsupported)
            continue;  // no seccomp filter here; the walk is tested on its own
        runs++;
        ASSERT_TRUE(run.exited) << "shutdown did not end by itself";
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.err.find("recorded in " + fBoot.Host(kLog).string()), std::string::npos)
            << run.err;
    }
    EXPECT_EQ(fs::read_symlink(fBoot.Host(kLog)), follow.link);
    const std::string log = ReadFile(fBoot.Host(follow.target));
    ASSERT_EQ(log.substr(0, before.size()), before);
    EXPECT_EQ(Lines(log.substr(before.size())), runs) << log;
    EXPECT_EQ(log.size() - log.rfind(" restart requested -r\n"), 22u) << log;
    EXPECT_EQ(FolderContents(fOutside.Path()), outsideBefore);
}

INSTANTIATE_TEST_SUITE_P(Table, ShutdownLogFollow, ::testing::ValuesIn(kFollows),
                         [](const auto& info) { return std::string(info.param.name); });

struct Refusal {
    const char* name;
    // Puts something else than a regular file of one name at the log or on
    // its way.
    std::function<void(const fs::path& boot, const fs::path& outside)> prepare;
    const char* reason;  // in the message, after the path named
    const char* named;   // the path on the volume that the message names
};

const Refusal kRefusals[] = {
    {"LinkOutAtTheLog",
     [](const fs::path& boot, const fs::path& outside) {
         fs::create_directories((boot / kLog).parent_path());
         fs::create_symlink(outside / "victim", boot / kLog);
     },
     ": is a link that leads out of the boot volume", kLog},
    {"LinkClimbingOutAtTheLog",
     [](const fs::path& boot, const fs::path& outside) {
         fs::create_directories((boot / kLog).parent_path());
         fs::create_symlink(fs::relative(outside / "victim", (boot / kLog).parent_path()),
                            boot / kLog);
     },
     ": is a link that leads out of the boot volume", kLog},
    {"LinkInsideToALinkOut",
     [](const fs::path& boot, const fs::path& outside) {
         fs::create_directories((boot / kLog).parent_path());
         fs::create_directories(boot / "home");
         fs::create_symlink(outside / "victim", boot / "home/out");
         fs::create_symlink("../../home/out", boot / kLog);
     },
     ": is a link that leads out of the boot volume", kLog},
    {"HardLinkToAFileOutside",
     [](const fs::path& boot, const fs::path& outside) {
         fs::create_directories((boot / kLog).parent_path());
         fs::create_hard_link(outside / "victim", boot / kLog);
     },
     ": has other names too (hard links)", kLog},
    {"PipeWithoutAReader",
     [](const fs::path& boot, const fs::path&) {
         fs::create_directories((boot / kLog).parent_path());
         ASSERT_EQ(mkfifo((boot / kLog).c_str(), 0644), 0);
     },
     ": not a regular file", kLog},
    {"FolderAtTheLog",
     [](const fs::path& boot, const fs::path&) { fs::create_directories(boot / kLog); },
     ": not a regular file", kLog},
    {"LogFolderLinkedOut",
     [](const fs::path& boot, const fs::path& outside) {
         fs::create_symlink(outside, boot / "var");
     },
     ": is a link that leads out of the boot volume", "var"},
};

void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

class ShutdownLogRefusal : public ShutdownLog, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ShutdownLogRefusal, IsReportedAtOnceAndTouchesNothing) {
    const Refusal& refusal = GetParam();
    refusal.prepare(fBoot.Path(), fOutside.Path());
    const auto volumeBefore = FolderContents(fBoot.Path());
    const auto outsideBefore = FolderContents(fOutside.Path());

    for (Lookup lookup : kLookups) {
        SCOPED_TRACE(lookup == Lookup::kKernel ? "openat2" : "walk");
        Options options;
        options.lookup = lookup;
        Run run = RunShutdown(options);
        if (run.unsupported)
            continue;  // no seccomp filter here; the walk is tested on its own
        ASSERT_TRUE(run.exited) << "shutdown did not end by itself";
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(fBoot.Host(refusal.named).string() + refusal.reason),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(FolderContents(fBoot.Path()), volumeBefore);
        EXPECT_EQ(FolderContents(fOutside.Path()), outsideBefore);
        EXPECT_EQ(ReadFile(fOutside.Path() / "victim"), "keep\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ShutdownLogRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// With a reader at the other end the pipe opens, and is still refused:
// nothing reaches the reader.
TEST_F(ShutdownLog, APipeWithAReaderGetsNothing) {
    fs::create_directories(fBoot.Host(kLog).parent_path());
    ASSERT_EQ(mkfifo(fBoot.Host(kLog).c_str(), 0644), 0);
    int reader = open(fBoot.Host(kLog).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);

    Run run = RunShutdown();
    ASSERT_TRUE(run.exited) << "shutdown did not end by itself";
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(fBoot.Host(kLog).string() + ": not a regular file"), std::string::npos)
        << run.err;
    char byte;
    EXPECT_LE(read(reader, &byte, 1), 0) << "the pipe received the line";
    close(reader);
}

}  // namespace
