// The kit's shutdown command appends to its log only when the log is a
// regular file inside the boot volume: links, pipes and folders are refused at
// once, and nothing outside the volume is touched. Each run is bounded.
#include "TempBootVolume.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

namespace {

namespace fs = std::filesystem;
using kit::test::FolderContents;
using kit::test::ReadFile;
using kit::test::WriteFile;

const char kLog[] = "var/log/shutdown-requests";

class ShutdownLog : public ::testing::Test {
protected:
    void SetUp() override { WriteFile(fOutside.Path() / "victim", "keep\n"); }

    struct Run {
        bool exited = false;
        int exitCode = -1;
        std::string err;
    };
    // Runs the command on the volume. The command must end by itself: an
    // alarm that survives exec kills it after a while if it does not.
    Run RunShutdown() {
        const std::string errPath = fOutside / "stderr";
        pid_t child = fork();
        if (child == 0) {
            int fd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0 || dup2(fd, 2) < 0)
                _exit(126);
            alarm(20);
            execl(KIT_SHUTDOWN, "shutdown", "-r", static_cast<char*>(nullptr));
            _exit(127);
        }
        Run run;
        int status = 0;
        if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
            run.exited = true;
            run.exitCode = WEXITSTATUS(status);
        }
        run.err = ReadFile(errPath);
        fs::remove(errPath);
        return run;
    }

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

struct Refusal {
    const char* name;
    // Puts something else than a regular file at the log or on its way.
    std::function<void(const fs::path& boot, const fs::path& outside)> prepare;
    const char* reason;  // in the message, after the path named
    const char* named;   // the path on the volume that the message names
};

const Refusal kRefusals[] = {
    {"LinkAtTheLog",
     [](const fs::path& boot, const fs::path& outside) {
         fs::create_directories((boot / kLog).parent_path());
         fs::create_symlink(outside / "victim", boot / kLog);
     },
     ": not a regular file", kLog},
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

    Run run = RunShutdown();
    ASSERT_TRUE(run.exited) << "shutdown did not end by itself";
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(fBoot.Host(refusal.named).string() + refusal.reason), std::string::npos)
        << run.err;
    EXPECT_EQ(FolderContents(fBoot.Path()), volumeBefore);
    EXPECT_EQ(FolderContents(fOutside.Path()), outsideBefore);
    EXPECT_EQ(ReadFile(fOutside.Path() / "victim"), "keep\n");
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
