// Saves on a boot volume whose folders, or the settings file itself, are
// links: a link that leads out of the volume is refused and named, and
// nothing outside is written, replaced or deleted; a link that stays inside
// is followed. Each case runs with the kernel's lookup (openat2) and, in a
// child whose kernel seems to lack it, with the kit's own walk.
#include "DriverSettings.h"
#include "ModeTable.h"
#include "TempBootVolume.h"
#include "WithoutOpenat2.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using kit::test::FolderContents;
using kit::test::ReadFile;
using kit::test::TempBootVolume;
using kit::test::TempFolder;
using kit::test::WriteFile;

const char kSettings[] = "home/config/settings/kernel/drivers/vesa";
const char kDrivers[] = "home/config/settings/kernel/drivers";
const char kVictim[] = "not the settings\n";

// A boot volume, and a folder outside it that mirrors the settings path with
// a file that a save through a link would replace and one that its clean-up
// of leftover new files would delete.
struct Volumes {
    TempBootVolume boot;
    TempFolder outside;

    Volumes() {
        WriteFile(outside.Path() / kSettings, kVictim);
        WriteFile(outside.Path() / "home/config/settings/kernel/drivers/.vesa.new-0badf00d",
                  "an old new file\n");
    }
    // The link `link` on the volume, to `target`.
    void Link(const std::string& link, const std::string& target) const {
        fs::create_directories(boot.Host(link).parent_path());
        fs::create_symlink(target, boot.Host(link));
    }
    // A relative target that climbs from `link` out of the volume into the
    // same place of the outside folder.
    std::string ClimbingOut(const std::string& link) const {
        std::string up;
        for (size_t slash = link.find('/'); slash != std::string::npos;
             slash = link.find('/', slash + 1))
            up += "../";
        return up + "../" + outside.Path().filename().string() + "/" + link;
    }
};

// Runs `check` on fresh volumes once with the kernel's lookup and once with
// the walk; `check` returns what went wrong, or an empty text.
void ForBothLookups(const std::function<std::string(const Volumes&)>& check) {
    {
        SCOPED_TRACE("openat2");
        Volumes volumes;
        EXPECT_EQ(check(volumes), "");
    }
    WithoutOpenat2Result result = RunWithoutOpenat2([&] {
        Volumes volumes;
        std::string problem = check(volumes);
        if (!problem.empty())
            std::cerr << "without openat2: " << problem << "\n";
        return problem.empty() ? 0 : 1;
    });
    if (result.unsupported)
        GTEST_SKIP() << "no seccomp filter can be put in place here, so the walk is left to the "
                        "kit's tests";
    EXPECT_EQ(result.exitCode, 0) << "the walk failed the check; see its message above";
}

FileStatus Save(int mode) {
    selectedMode = mode;
    return WritePrefs();
}

struct OutwardLink {
    const char* name;
    const char* link;  // on the volume
    // Where it leads, for the volumes.
    std::function<void(const Volumes&, const std::string& link)> make;
};

const OutwardLink kOutwardLinks[] = {
    {"DriversFolderIsAnAbsoluteLinkOut", "home/config/settings/kernel/drivers",
     [](const Volumes& v, const std::string& link) {
         v.Link(link, (v.outside.Path() / link).string());
     }},
    {"HomeClimbsOutWithDots", "home",
     [](const Volumes& v, const std::string& link) { v.Link(link, v.ClimbingOut(link)); }},
    {"KernelFolderClimbsOutFromDeepInside", "home/config/settings/kernel",
     [](const Volumes& v, const std::string& link) { v.Link(link, v.ClimbingOut(link)); }},
    {"InsideLinkToALinkOut", "home/config",
     [](const Volumes& v, const std::string& link) {
         v.Link(link, "elsewhere");
         v.Link("home/elsewhere", (v.outside.Path() / link).string());
     }},
    {"SettingsFileIsAnAbsoluteLinkOut", kSettings,
     [](const Volumes& v, const std::string& link) {
         v.Link(link, (v.outside.Path() / link).string());
     }},
    // On the host an absolute link names the host's files, even when they
    // happen to be the volume's.
    {"SettingsFileIsAnAbsoluteLinkIntoTheVolume", kSettings,
     [](const Volumes& v, const std::string& link) {
         WriteFile(v.boot.Host("elsewhere"), "keep me\n");
         v.Link(link, v.boot.Host("elsewhere").string());
     }},
    {"SettingsFileClimbsOut", kSettings,
     [](const Volumes& v, const std::string& link) { v.Link(link, v.ClimbingOut(link)); }},
    {"SettingsFileLinksToALinkOut", kSettings,
     [](const Volumes& v, const std::string& link) {
         v.Link(link, "vesa.real");
         v.Link(std::string(kDrivers) + "/vesa.real", (v.outside.Path() / link).string());
     }},
    {"SettingsFileLinksThroughAFolderThatLeadsOut", kSettings,
     [](const Volumes& v, const std::string& link) {
         v.Link(link, "../out/vesa");
         v.Link("home/config/settings/kernel/out", (v.outside.Path() / kDrivers).string());
     }},
};

void PrintTo(const OutwardLink& link, std::ostream* out) {
    *out << link.name;
}

class SealedVolume : public ::testing::TestWithParam<OutwardLink> {};

TEST_P(SealedVolume, ALinkOutOfTheVolumeIsRefusedAndNamedAndNothingOutsideChanges) {
    const OutwardLink& c = GetParam();
    ForBothLookups([&c](const Volumes& v) -> std::string {
        c.make(v, c.link);
        const auto outsideBefore = FolderContents(v.outside.Path());
        const auto volumeBefore = FolderContents(v.boot.Path());

        const FileStatus status = Save(7);
        std::ostringstream problems;
        if (status.error != kLeavesVolume)
            problems << "error " << status.error << " (" << status.Describe() << "); ";
        if (status.path != v.boot.Host(c.link).string())
            problems << "names " << status.path << ", not the link; ";
        if (status.Describe().find("leads out of the boot volume") == std::string::npos)
            problems << "unclear: " << status.Describe() << "; ";
        if (FolderContents(v.outside.Path()) != outsideBefore)
            problems << "the folder outside changed; ";
        if (ReadFile(v.outside.Path() / kSettings) != kVictim)
            problems << "the file outside was written; ";
        if (FolderContents(v.boot.Path()) != volumeBefore)
            problems << "the volume changed; ";
        return problems.str();
    });
}

INSTANTIATE_TEST_SUITE_P(Links, SealedVolume, ::testing::ValuesIn(kOutwardLinks),
                         [](const auto& info) { return std::string(info.param.name); });

// Links inside the volume are followed, as the platform follows them; the
// missing folders are made at the link's target.
TEST(SealedVolumeInside, LinksThatStayInsideAreFollowed) {
    ForBothLookups([](const Volumes& v) -> std::string {
        fs::create_directories(v.boot.Host("shared/config"));
        v.Link("home/config", "../shared/./config");
        v.Link("home/config/settings", "../../home/../shared/config/real-settings");
        fs::create_directories(v.boot.Host("shared/config/real-settings"));

        const FileStatus status = Save(7);
        if (!status.Ok())
            return status.Describe();
        const fs::path written = v.boot.Host("shared/config/real-settings/kernel/drivers/vesa");
        if (ReadFile(written) != DriverSettingsContent("mode 1024 768 16"))
            return "not written at the links' target";
        if (!fs::is_symlink(v.boot.Host("home/config")))
            return "the link was replaced";
        return "";
    });
}

// A link inside the volume to a folder that does not exist is not made into
// one: the save names the link.
TEST(SealedVolumeInside, ALinkToAMissingFolderIsReported) {
    ForBothLookups([](const Volumes& v) -> std::string {
        v.Link("home/config", "absent");
        const auto before = FolderContents(v.boot.Path());
        const FileStatus status = Save(7);
        if (status.error != ENOENT || status.path != v.boot.Host("home/config").string())
            return "unexpected: " + status.Describe();
        if (FolderContents(v.boot.Path()) != before)
            return "the volume changed";
        return "";
    });
}

// What differs between two listings of a folder, for a message.
std::string Differences(const std::map<std::string, std::string>& expected,
                        const std::map<std::string, std::string>& found) {
    std::map<std::string, std::string> all = expected;
    all.insert(found.begin(), found.end());
    std::string text;
    for (const auto& [name, unused] : all) {
        auto want = expected.find(name);
        auto got = found.find(name);
        if (want == expected.end())
            text += name + " appeared; ";
        else if (got == found.end())
            text += name + " is gone; ";
        else if (want->second != got->second)
            text += name + " holds \"" + got->second + "\"; ";
    }
    return text;
}

// A settings file that is a link staying inside the volume: the file that it
// leads to is replaced, in that file's own folder, and the link stays.
struct InsideLink {
    const char* name;
    std::function<void(const Volumes&)> make;
    const char* target;  // the file that the save writes, on the volume
};

const char kOld[] = "old settings\n";

const InsideLink kInsideLinks[] = {
    {"ToAFileInItsFolder",
     [](const Volumes& v) {
         WriteFile(v.boot.Host(kDrivers) / "vesa.real", kOld);
         v.Link(kSettings, "vesa.real");
     },
     "home/config/settings/kernel/drivers/vesa.real"},
    {"ToAFileInAnotherFolder",
     [](const Volumes& v) {
         WriteFile(v.boot.Host("shared/vesa"), kOld);
         v.Link(kSettings, "../../../../../shared/vesa");
     },
     "shared/vesa"},
    {"ThroughAnotherLinkAndAFolderLink",
     [](const Volumes& v) {
         WriteFile(v.boot.Host("shared/vesa"), kOld);
         v.Link(kSettings, "vesa.1");
         v.Link(std::string(kDrivers) + "/vesa.1", "../elsewhere/./vesa");
         v.Link("home/config/settings/kernel/elsewhere", "../../../../shared");
     },
     "shared/vesa"},
    {"DanglingInItsFolder", [](const Volumes& v) { v.Link(kSettings, "vesa.real"); },
     "home/config/settings/kernel/drivers/vesa.real"},
    {"DanglingInAnotherFolder",
     [](const Volumes& v) {
         fs::create_directories(v.boot.Host("shared"));
         v.Link(kSettings, "../../../../../shared/vesa");
     },
     "shared/vesa"},
};

void PrintTo(const InsideLink& link, std::ostream* out) {
    *out << link.name;
}

class SealedVolumeInsideLink : public ::testing::TestWithParam<InsideLink> {};

TEST_P(SealedVolumeInsideLink, TheFileItLeadsToIsReplacedAndTheLinkStays) {
    const InsideLink& c = GetParam();
    ForBothLookups([&c](const Volumes& v) -> std::string {
        c.make(v);
        const fs::path target = v.boot.Host(c.target);
        const bool existed = fs::exists(target);
        const fs::perms bits =
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
        if (existed)
            fs::permissions(target, bits);
        auto expected = FolderContents(v.boot.Path());
        expected[c.target] = DriverSettingsContent("mode 1024 768 16");
        const auto outsideBefore = FolderContents(v.outside.Path());

        const FileStatus status = Save(7);
        if (!status.Ok())
            return status.Describe();
        std::string problems = Differences(expected, FolderContents(v.boot.Path()));
        if (existed && (fs::status(target).permissions() & fs::perms::all) != bits)
            problems += "the file's permission bits were not kept; ";
        if (FolderContents(v.outside.Path()) != outsideBefore)
            problems += "the folder outside changed; ";
        return problems;
    });
}

INSTANTIATE_TEST_SUITE_P(Links, SealedVolumeInsideLink, ::testing::ValuesIn(kInsideLinks),
                         [](const auto& info) { return std::string(info.param.name); });

// A settings file that is a link inside the volume to nothing that a save
// can replace: the save names the link and changes nothing.
struct UnusableLink {
    const char* name;
    std::function<void(const Volumes&)> make;
    int error;
};

const UnusableLink kUnusableLinks[] = {
    {"ItsFolderIsMissing", [](const Volumes& v) { v.Link(kSettings, "absent/vesa"); }, ENOENT},
    {"ToItsOwnFolder", [](const Volumes& v) { v.Link(kSettings, "."); }, EISDIR},
    {"ToAFolderByName", [](const Volumes& v) { v.Link(kSettings, "../../kernel"); }, EISDIR},
    {"InALoop",
     [](const Volumes& v) {
         v.Link(kSettings, "vesa.1");
         v.Link(std::string(kDrivers) + "/vesa.1", "vesa");
     },
     ELOOP},
};

void PrintTo(const UnusableLink& link, std::ostream* out) {
    *out << link.name;
}

class SealedVolumeUnusableLink : public ::testing::TestWithParam<UnusableLink> {};

TEST_P(SealedVolumeUnusableLink, IsReportedByTheLinksNameAndChangesNothing) {
    const UnusableLink& c = GetParam();
    ForBothLookups([&c](const Volumes& v) -> std::string {
        c.make(v);
        const auto before = FolderContents(v.boot.Path());
        const FileStatus status = Save(7);
        std::string problems;
        if (status.error != c.error || status.path != v.boot.Host(kSettings).string())
            problems += "unexpected: " + status.Describe() + "; ";
        problems += Differences(before, FolderContents(v.boot.Path()));
        return problems;
    });
}

INSTANTIATE_TEST_SUITE_P(Links, SealedVolumeUnusableLink, ::testing::ValuesIn(kUnusableLinks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
