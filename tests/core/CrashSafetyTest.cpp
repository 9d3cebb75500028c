// Saves killed at random moments: the settings file is always the old or the
// new content, whole. The moment is a syscall boundary picked by a seeded
// generator and reached through ptrace, so a failing seed reproduces exactly
// (set MORAVEL_CRASH_SEED to repeat one).
#include "DriverSettings.h"
#include "ModeTable.h"
#include "TempBootVolume.h"
#include "TracedSave.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <random>

namespace {

namespace fs = std::filesystem;
using kit::test::ReadFile;

const char kSettings[] = "home/config/settings/kernel/drivers/vesa";

class CrashSafety : public ::testing::Test {
protected:
    fs::path Host(const std::string& relative) const { return fVolume.Host(relative); }

    kit::test::TempBootVolume fVolume;
};

TEST_F(CrashSafety, EveryKilledSaveLeavesTheOldOrTheNewFile) {
    alarm(240);  // the whole test's bound, whatever happens below
    unsigned seed = 20261213;
    if (const char* chosen = getenv("MORAVEL_CRASH_SEED"))
        seed = static_cast<unsigned>(strtoul(chosen, nullptr, 10));
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));

    selectedMode = 0;
    ASSERT_TRUE(WritePrefs().Ok());

    // How many syscall stops a whole save takes.
    pid_t probe = StartTracedSave(1);
    ASSERT_GT(probe, 0);
    const int wholeSave = RunSyscallStops(probe, 100000);
    Kill(probe);
    ASSERT_GT(wholeSave, 10);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int kills = 0;
    std::uniform_int_distribution<int> anyMode(-1, kModeCount - 1);
    std::uniform_int_distribution<int> anyMoment(0, wholeSave);
    for (; kills < 200 && std::chrono::steady_clock::now() < deadline; kills++) {
        const std::string old = ReadFile(Host(kSettings));
        const int mode = anyMode(random);
        SelectMode(mode);
        const std::string fresh = DriverSettingsContent(modeString);
        const int moment = anyMoment(random);

        pid_t child = StartTracedSave(mode);
        ASSERT_GT(child, 0);
        RunSyscallStops(child, moment);
        Kill(child);

        const std::string now = ReadFile(Host(kSettings));
        ASSERT_TRUE(now == old || now == fresh)
            << "kill " << kills << " at stop " << moment << " left:\n"
            << now;
    }
    EXPECT_EQ(kills, 200) << "ran out of time";

    selectedMode = 7;
    ASSERT_TRUE(WritePrefs().Ok());
    EXPECT_EQ(ReadFile(Host(kSettings)), DriverSettingsContent("mode 1024 768 16"));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Host(kSettings).parent_path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"vesa"});
    alarm(0);
}

}  // namespace
