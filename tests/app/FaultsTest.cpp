// Saves that cannot write: each fault is shown to the user in an alert, the
// program keeps running, nothing is written, and "shutdown" is not run.
#include "MoravelFixture.h"

#include "Globals.h"
#include "PrivateMount.h"

#include <Alert.h>

#include "ShownAlert.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

namespace {

namespace fs = std::filesystem;

enum class Volume { Ordinary, ReadOnly, Full };

struct Fault {
    const char* name;
    Volume volume;
    int error;
    // Puts the fault in place under the boot folder (with the old file, if any).
    void (*prepare)(const fs::path& boot);
};

const char kOld[] = "# This VESA mode was set by Moravel 1.1\nmode 1280 1024 16\n";
const char kSettings[] = "home/config/settings/kernel/drivers/vesa";

void WithOldFile(const fs::path& boot) {
    fs::create_directories((boot / kSettings).parent_path());
    std::ofstream(boot / kSettings) << kOld;
}

const Fault kFaults[] = {
    {"FolderOnTheWayIsAFile", Volume::Ordinary, ENOTDIR,
     [](const fs::path& boot) {
         fs::create_directories(boot / "home");
         std::ofstream(boot / "home/config") << "in the way\n";
     }},
    {"SettingsPathIsAFolder", Volume::Ordinary, EISDIR,
     [](const fs::path& boot) { fs::create_directories(boot / kSettings / "inside"); }},
    {"ReadOnlyVolume", Volume::ReadOnly, EROFS, WithOldFile},
    {"FullDisk", Volume::Full, ENOSPC,
     [](const fs::path& boot) {
         WithOldFile(boot);
         std::ofstream filler(boot / "filler", std::ios::binary);
         std::string block(1024, 'f');
         while (filler.write(block.data(), block.size()))
             filler.flush();
     }},
};

void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

class Faults : public MoravelFixture, public ::testing::WithParamInterface<Fault> {
protected:
    // Every name and content under the boot folder, to see that nothing changed.
    std::map<std::string, std::string> Snapshot() {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(BootFolder())) {
            std::string name = fs::relative(entry.path(), BootFolder()).string();
            files[name] = entry.is_regular_file() ? Read(entry.path()) : "(folder)";
        }
        return files;
    }

    // Tries both save buttons against the fault, then cancels. Returns what
    // went wrong, or an empty text.
    std::string Scenario(int error) {
        Start();
        const std::map<std::string, std::string> before = Snapshot();
        if (!SelectRow(5))
            return "could not select a row";
        for (const char* button : {"Save", "Save & Reboot"}) {
            const std::string where = std::string(button) + ": ";
            if (!ClickViewWithoutWaiting(button))
                return where + "could not click";
            BAlert* alert = dynamic_cast<BAlert*>(kit::test::WaitForWindow("Moravel: not saved"));
            if (alert == nullptr)
                return where + "no alert told the user";
            kit::test::ShownAlert shown =
                kit::test::Inspect(alert).value_or(kit::test::ShownAlert());
            if (!kit::test::Shows(shown.lines, strerror(error)))
                return where + "the alert does not give the reason: " + shown.Text();
            if (!kit::test::Shows(shown.lines, BootFolder().string()))
                return where + "the alert does not name the path: " + shown.Text();
            kit::test::WindowDriver box(alert);
            if (!box.KeyDownWithoutWaiting("\n") || !Driver().Sync())
                return where + "the alert was not dismissed";
            if (!Running())
                return where + "the program ended";
            if (fs::exists(ShutdownLog()))
                return where + "shutdown was run";
            if (Snapshot() != before)
                return where + "the boot volume changed";
        }
        if (!ClickViewWithoutWaiting("Cancel") || !Ended())
            return "Cancel did not end the program";
        return "";
    }
};

TEST_P(Faults, AreShownAndChangeNothing) {
    const Fault& fault = GetParam();
    if (fault.volume == Volume::Ordinary) {
        fault.prepare(BootFolder());
        EXPECT_EQ(Scenario(fault.error), "");
        return;
    }
    // The volume is a small tmpfs of its own, in a child process's private
    // mount namespace; the child reports through its exit code.
    PrivateMountResult result = RunWithPrivateMount(
        BootFolder().string(), 64, fault.volume == Volume::ReadOnly,
        [&] { fault.prepare(BootFolder()); },
        [&] {
            std::string problem = Scenario(fault.error);
            if (!problem.empty())
                std::cerr << fault.name << ": " << problem << "\n";
            TearDown();
            return problem.empty() ? 0 : 1;
        });
    if (result.unsupported)
        GTEST_SKIP() << "this machine allows no private tmpfs mount (needs root and mount "
                        "namespaces); the core tests cover the file side";
    EXPECT_EQ(result.exitCode, 0) << "see the child's message above";
}

INSTANTIATE_TEST_SUITE_P(Table, Faults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
