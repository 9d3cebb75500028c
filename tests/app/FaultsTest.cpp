// Saves that cannot write: each fault is shown to the user in a stop alert
// that names the path and the reason with its button on the screen (even for
// a boot folder whose path is not UTF-8 or too long for the screen), the
// program keeps running with the selection kept, nothing is written inside or
// outside the boot volume, and "shutdown" is not run. Once the fault is
// cleared, a save goes through.
#include "MoravelFixture.h"

#include "Globals.h"
#include "OrdinaryUser.h"
#include "PrivateMount.h"

#include <Alert.h>
#include <FileAccess.h>

#include "ShownAlert.h"
#include "interface/TextWrap.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

namespace {

namespace fs = std::filesystem;

// The boot volume: a folder, a small read-only or full disk of its own, or a
// folder that the program, run as an ordinary user, owns (root would pass
// its permissions).
enum class Volume { Ordinary, ReadOnly, Full, OwnedByAUser };

struct Fault {
    const char* name;
    Volume volume;
    int error;
    // What the alert says after the path; null for the error's own text.
    const char* reason;
    // Puts the fault in place under the boot folder (with the old file, if
    // any), or outside it.
    void (*prepare)(const fs::path& boot, const fs::path& outside);
    // Takes the fault away again; null when the test cannot.
    void (*clear)(const fs::path& boot);
    // The boot volume's folder inside the test's own; null for that one.
    fs::path (*bootIn)(const fs::path& folder) = nullptr;
};

const char kOld[] = "# This VESA mode was set by Moravel 1.1\nmode 1280 1024 16\n";
const char kSettings[] = "home/config/settings/kernel/drivers/vesa";
const char kDrivers[] = "home/config/settings/kernel/drivers";

void WithOldFile(const fs::path& boot, const fs::path&) {
    fs::create_directories((boot / kSettings).parent_path());
    std::ofstream(boot / kSettings) << kOld;
}

void FileInTheWay(const fs::path& boot, const fs::path&) {
    fs::create_directories(boot / "home");
    std::ofstream(boot / "home/config") << "in the way\n";
}

void RemoveFileInTheWay(const fs::path& boot) {
    fs::remove(boot / "home/config");
}

// Folders nested until the path is over 4,000 bytes long, with room left
// for the settings file's path within the system's limit (4,096).
fs::path LongPathIn(const fs::path& folder) {
    const size_t kLength = 4010;
    fs::path path = folder;
    for (int level = 0; path.native().size() + 1 < kLength; level++) {
        const size_t room = kLength - path.native().size() - 1;
        path /= std::string(std::min<size_t>(room, 200), char('a' + level % 26));
    }
    return path;
}

const Fault kFaults[] = {
    {"FolderOnTheWayIsAFile", Volume::Ordinary, ENOTDIR, nullptr, FileInTheWay, RemoveFileInTheWay},
    {"BootFolderNotUTF8", Volume::Ordinary, ENOTDIR, nullptr, FileInTheWay, RemoveFileInTheWay,
     [](const fs::path& folder) { return folder / "boot-\xff\xfe-volume"; }},
    {"BootFolderPathTooLongForTheScreen", Volume::Ordinary, ENOTDIR, nullptr, FileInTheWay,
     RemoveFileInTheWay, LongPathIn},
    {"SettingsPathIsAFolder", Volume::Ordinary, EISDIR, nullptr,
     [](const fs::path& boot, const fs::path&) {
         fs::create_directories(boot / kSettings / "inside");
     },
     [](const fs::path& boot) { fs::remove_all(boot / kSettings); }},
    {"SettingsFolderLeadsOutOfTheVolume", Volume::Ordinary, kLeavesVolume,
     "is a link that leads out of the boot volume",
     [](const fs::path& boot, const fs::path& outside) {
         fs::create_directories(outside / "drivers");
         std::ofstream(outside / "drivers/vesa") << kOld;
         fs::create_directories((boot / kDrivers).parent_path());
         fs::create_symlink(outside / "drivers", boot / kDrivers);
     },
     [](const fs::path& boot) { fs::remove(boot / kDrivers); }},
    {"ReadOnlyVolume", Volume::ReadOnly, EROFS, nullptr, WithOldFile, nullptr},
    {"FullDisk", Volume::Full, ENOSPC, nullptr,
     [](const fs::path& boot, const fs::path& outside) {
         WithOldFile(boot, outside);
         std::ofstream filler(boot / "filler", std::ios::binary);
         std::string block(1024, 'f');
         while (filler.write(block.data(), block.size()))
             filler.flush();
     },
     [](const fs::path& boot) { fs::remove(boot / "filler"); }},
    {"SettingsFolderRefusesNewFiles", Volume::OwnedByAUser, EACCES, nullptr,
     [](const fs::path& boot, const fs::path& outside) {
         WithOldFile(boot, outside);
         fs::permissions(boot / kDrivers, fs::perms::owner_read | fs::perms::owner_exec);
     },
     [](const fs::path& boot) { fs::permissions(boot / kDrivers, fs::perms::owner_all); }},
};

void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

// True when the alert's lines name `path`: whole, or, when the text had more
// lines than the screen holds, its first and its last hundred bytes on either
// side of the line that stands for the middle.
bool NamesPath(const std::vector<std::string>& lines, const std::string& path) {
    auto elided = std::find(lines.begin(), lines.end(), kit::kElidedLines);
    if (elided == lines.end())
        return kit::test::Shows(lines, path);
    const size_t kPart = 100;
    return path.size() > 2 * kPart &&
           kit::test::Shows({lines.begin(), elided}, path.substr(0, kPart)) &&
           kit::test::Shows({elided + 1, lines.end()}, path.substr(path.size() - kPart));
}

class Faults : public MoravelFixture, public ::testing::WithParamInterface<Fault> {
protected:
    // Everything under the boot folder and outside it, to see that nothing changed.
    std::map<std::string, std::string> Snapshot() {
        std::map<std::string, std::string> files = kit::test::FolderContents(BootFolder());
        for (const auto& [name, content] : kit::test::FolderContents(fOutside.Path()))
            files["(outside)/" + name] = content;
        return files;
    }

    // Tries both save buttons against the fault, then clears it and saves,
    // or cancels when it cannot be cleared. Returns what went wrong, or an
    // empty text.
    std::string Scenario(const Fault& fault) {
        Start();
        const std::map<std::string, std::string> before = Snapshot();
        if (!SelectRow(5))
            return "could not select a row";
        const std::string reason = fault.reason != nullptr ? fault.reason : strerror(fault.error);
        for (const char* button : {"Save", "Save & Reboot"}) {
            const std::string where = std::string(button) + ": ";
            if (!ClickViewWithoutWaiting(button))
                return where + "could not click";
            BAlert* alert = dynamic_cast<BAlert*>(kit::test::WaitForWindow("Moravel: not saved"));
            if (alert == nullptr)
                return where + "no alert told the user";
            kit::test::ShownAlert shown =
                kit::test::Inspect(alert).value_or(kit::test::ShownAlert());
            if (!kit::test::Shows(shown.lines, reason))
                return where + "the alert does not give the reason: " + shown.Text();
            if (!NamesPath(shown.lines, BootVolume().string()))
                return where + "the alert does not name the path: " + shown.Text();
            int32 width = 0, height = 0;
            Display().GetScreenSize(&width, &height);
            if (!shown.OnScreen(width, height) || shown.buttonFrames.size() != 1)
                return where + "the alert or its button is not on the screen";
            kit::test::WindowDriver box(alert);
            if (kit::test::ShownIcon(box) != B_STOP_ALERT)
                return where + "not a stop alert";
            if (kit::test::DarkPixels(box, shown.lineFrames.back()) < 10 ||
                kit::test::DarkPixels(box, shown.buttonFrames.at(0).InsetByCopy(8, 6)) < 10)
                return where + "the alert's last line or its button's label is not drawn";
            if (!box.KeyDownWithoutWaiting("\n") || !Driver().Sync())
                return where + "the alert was not dismissed";
            if (!Running())
                return where + "the program ended";
            if (Selection() != 5)
                return where + "the selection was lost";
            if (fs::exists(ShutdownLog()))
                return where + "shutdown was run";
            if (Snapshot() != before)
                return where + "the files changed";
        }
        if (fault.clear == nullptr) {
            if (!ClickViewWithoutWaiting("Cancel") || !Ended())
                return "Cancel did not end the program";
            return "";
        }
        fault.clear(BootVolume());
        if (!ClickViewWithoutWaiting("Save") || !Ended())
            return "a save once the fault was cleared did not end the program";
        if (SettingsContent() != SettingsFor("mode 800 600 16"))
            return "a save once the fault was cleared did not write the file";
        if (fs::exists(ShutdownLog()))
            return "shutdown was run";
        return "";
    }

    kit::test::TempFolder fOutside;
};

TEST_P(Faults, AreShownAndChangeNothing) {
    const Fault& fault = GetParam();
    if (fault.volume == Volume::Ordinary) {
        if (fault.bootIn != nullptr)
            MoveBootVolume(fault.bootIn(BootFolder()));
        fault.prepare(BootVolume(), fOutside.Path());
        EXPECT_EQ(Scenario(fault), "");
        return;
    }
    if (fault.volume == Volume::OwnedByAUser) {
        std::string problem = kit::test::AsOrdinaryUser({BootFolder(), fOutside.Path()}, [&] {
            fault.prepare(BootFolder(), fOutside.Path());
            std::string problem = Scenario(fault);
            TearDown();
            return problem;
        });
        EXPECT_EQ(problem, "") << fault.name;
        return;
    }
    // The volume is a small tmpfs of its own, in a child process's private
    // mount namespace; the child reports through its exit code.
    PrivateMountResult result = RunWithPrivateMount(
        BootFolder().string(), 64, fault.volume == Volume::ReadOnly,
        [&] { fault.prepare(BootFolder(), fOutside.Path()); },
        [&] {
            std::string problem = Scenario(fault);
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
