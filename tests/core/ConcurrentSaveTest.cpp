// Saves from two instances into one volume at once. The first is held,
// through ptrace, at the moment a clean-up could most easily mistake its new
// file for a leftover: just after it has made the file and before it has done
// anything else with it. Whatever happens meanwhile, it then succeeds, and
// its file is the one that stays.
#include "DriverSettings.h"
#include "ModeTable.h"
#include "TempBootVolume.h"
#include "TracedSave.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>

namespace {

namespace fs = std::filesystem;
using kit::test::ReadFile;

const char kSettings[] = "home/config/settings/kernel/drivers/vesa";

// The names of the new files in `folder`.
std::vector<std::string> NewFiles(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".vesa.new-", 0) == 0)
            names.push_back(name);
    }
    return names;
}

// What runs while the first save is held; returns what went wrong, or an
// empty text.
struct Meanwhile {
    const char* name;
    std::function<std::string(const fs::path& drivers)> run;
};

const Meanwhile kMeanwhile[] = {
    {"AnotherSaveAndItsCleanUp",
     [](const fs::path& drivers) -> std::string {
         const std::vector<std::string> made = NewFiles(drivers);
         selectedMode = 7;
         const FileStatus status = WritePrefs();
         if (!status.Ok())
             return "the second save failed: " + status.Describe();
         return NewFiles(drivers) == made ? "" : "the first save's new file is gone";
     }},
    // It takes every new file that it can lock at once.
    {"TheCleanUpOfAnEarlierVersion",
     [](const fs::path& drivers) -> std::string {
         for (const std::string& name : NewFiles(drivers)) {
             const fs::path file = drivers / name;
             const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
             const bool taken =
                 fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 && unlink(file.c_str()) == 0;
             if (fd >= 0)
                 close(fd);
             if (!taken)
                 return "could not take " + name + " as that clean-up would";
         }
         return "";
     }},
};

void PrintTo(const Meanwhile& meanwhile, std::ostream* out) {
    *out << meanwhile.name;
}

class ConcurrentSave : public ::testing::TestWithParam<Meanwhile> {};

TEST_P(ConcurrentSave, ASaveHeldJustAfterMakingItsNewFileGoesOnToSucceed) {
    alarm(60);  // the whole test's bound, the child's end included
    kit::test::TempBootVolume volume;
    const fs::path drivers = volume.Host(kSettings).parent_path();
    selectedMode = 0;
    ASSERT_TRUE(WritePrefs().Ok());

    const pid_t first = StartTracedSave(4);
    ASSERT_GT(first, 0);
    const bool held = RunUntil(
        first, [&] { return !NewFiles(drivers).empty(); }, 100000);
    if (!held)
        Kill(first);
    ASSERT_TRUE(held) << "the first save never made its new file";

    EXPECT_EQ(GetParam().run(drivers), "");

    EXPECT_EQ(Finish(first), 0) << "the first save failed";
    SelectMode(4);
    EXPECT_EQ(ReadFile(volume.Host(kSettings)), DriverSettingsContent(modeString));
    EXPECT_EQ(NewFiles(drivers), std::vector<std::string>{});
    alarm(0);
}

INSTANTIATE_TEST_SUITE_P(Meanwhile, ConcurrentSave, ::testing::ValuesIn(kMeanwhile),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
