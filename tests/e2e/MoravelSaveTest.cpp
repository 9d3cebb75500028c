// Saving a mode with the real program, as a user would: picking the row with
// the mouse or the keyboard alone, "Save & Reboot" and its shutdown request
// in whichever folder is the boot volume, and a save that fails.
#include "MoravelSessionTest.h"

#include "ProgramUnderTest.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace e2e {
namespace {

// How the mouse brings row 7 into view: the scroll bar's down arrow, its
// track below the thumb, or the wheel over the list. Each goes on to the
// bottom of the list.
struct ScrollCase {
    const char* name;
    Point where;
    int button;
    int clicks;
};

void PrintTo(const ScrollCase& c, std::ostream* out) {
    *out << c.name;
}

class MoravelLaunchSaveTest : public MoravelSessionTest {};

class MoravelMouseSaveTest : public MoravelSessionTest,
                             public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(MoravelMouseSaveTest, WritesThePickedModeAndEnds) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    Click(GetParam().where, GetParam().button, GetParam().clicks);
    Click(kRowSevenAtBottom);
    ASSERT_TRUE(WaitForRowSelected(kRowSevenAtBottom.y)) << "the row did not show as selected";
    Click(kSaveButton);

    ExpectExitsWithZero();
    EXPECT_EQ(ReadBootFile(kSettingsFile), kRowSevenSettings);
}

INSTANTIATE_TEST_SUITE_P(Scrolling, MoravelMouseSaveTest,
                         ::testing::Values(ScrollCase{"DownArrow", kScrollDownArrow, 1, 8},
                                           ScrollCase{"Track", kScrollTrackNearBottom, 1, 2},
                                           ScrollCase{"Wheel", kListMiddle, 5, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Keys that pick row 7 and press "Save", starting from the window with
// nothing focused.
struct KeysCase {
    const char* name;
    std::vector<std::string> keys;
};

void PrintTo(const KeysCase& c, std::ostream* out) {
    *out << c.name;
}

class MoravelKeyboardSaveTest : public MoravelSessionTest,
                                public ::testing::WithParamInterface<KeysCase> {};

TEST_P(MoravelKeyboardSaveTest, WritesThePickedModeAndEnds) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    Type(GetParam().keys);

    ExpectExitsWithZero();
    EXPECT_EQ(ReadBootFile(kSettingsFile), kRowSevenSettings);
}

std::vector<std::string> Repeat(const std::string& key, int times) {
    return std::vector<std::string>(times, key);
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> keys;
    for (const auto& part : parts)
        keys.insert(keys.end(), part.begin(), part.end());
    return keys;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MoravelKeyboardSaveTest,
    ::testing::Values(
        KeysCase{"DownFromNothingThenSpace", Join({{"Tab"}, Repeat("Down", 8), {"Tab", "space"}})},
        KeysCase{"EndThenUpThenEnter", Join({{"Tab", "End"}, Repeat("Up", 4), {"Tab", "Return"}})}),
    [](const auto& info) { return std::string(info.param.name); });

// Programs by the names of the host's own commands, first on the PATH that
// the program is given; each notes in a marker file that it ran.
void PlaceDecoys(const std::string& folder, const std::string& marker) {
    std::filesystem::create_directories(folder);
    for (const char* name : {"shutdown", "reboot", "poweroff"}) {
        const std::string path = folder + "/" + name;
        std::ofstream(path) << "#!/bin/sh\necho \"$0 $*\" >> '" << marker << "'\n";
        ASSERT_EQ(chmod(path.c_str(), 0755), 0) << path;
    }
}

// Started with standard error closed, and something to say on it (a relative
// MORAVEL_BOOT, which is ignored): the line must not go into the X
// connection, which would otherwise take descriptor 2.
TEST_F(MoravelLaunchSaveTest, SavesWithStandardErrorClosed) {
    const std::string data = fSession->FolderPath("data");
    ASSERT_NO_FATAL_FAILURE(
        LaunchAfter("export MORAVEL_BOOT=relative XDG_DATA_HOME='" + data + "' && exec 2>&-"));
    Click(kRowFourUnscrolled);
    Click(kSaveButton);
    ExpectExitsWithZero();
    std::ifstream in(data + "/moravel/boot/home/config/settings/kernel/drivers/vesa");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              "# This VESA mode was set by Moravel 1.1\nmode 800 600 8\n");
}

// Which folder is the boot volume: the one MORAVEL_BOOT names, or, as when a
// user starts the program from the desktop, one in the user's data folder.
enum class BootFolder { kNamed, kXdgDataHome, kHome };

struct RebootCase {
    const char* name;
    BootFolder boot;
};

void PrintTo(const RebootCase& c, std::ostream* out) {
    *out << c.name;
}

std::optional<std::string> ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class MoravelRebootTest : public MoravelSessionTest,
                          public ::testing::WithParamInterface<RebootCase> {};

TEST_P(MoravelRebootTest, WritesTheFileAndRecordsOneRestartRequestWithoutHostCommands) {
    const std::string decoys = fSession->FolderPath("decoys");
    const std::string marker = fSession->FolderPath("decoy-ran");
    ASSERT_NO_FATAL_FAILURE(PlaceDecoys(decoys, marker));
    const char* hostPath = getenv("PATH");
    std::map<std::string, std::optional<std::string>> env = {
        {"PATH", decoys + ":" + (hostPath != nullptr ? hostPath : "/usr/bin:/bin")}};
    const std::string home = fSession->FolderPath("home");
    const std::string data = fSession->FolderPath("data");
    std::string boot = fSession->BootPath("/boot");
    if (GetParam().boot != BootFolder::kNamed) {
        env["MORAVEL_BOOT"] = std::nullopt;
        env["HOME"] = home;
        env["XDG_DATA_HOME"] = std::nullopt;
        boot = home + "/.local/share/moravel/boot";
    }
    if (GetParam().boot == BootFolder::kXdgDataHome) {
        env["XDG_DATA_HOME"] = data;
        boot = data + "/moravel/boot";
    }
    // The host path of a platform path under "/boot".
    auto onBoot = [&boot](const std::string& platformPath) {
        return boot + platformPath.substr(std::string("/boot").size());
    };
    ASSERT_NO_FATAL_FAILURE(Launch(env));

    Click(kRowFourUnscrolled);
    ASSERT_TRUE(WaitForRowSelected(kRowFourUnscrolled.y));
    Click(kRebootButton);

    ExpectExitsWithZero();
    EXPECT_FALSE(std::filesystem::exists(marker)) << "a host command ran";
    EXPECT_EQ(ReadHostFile(onBoot(kSettingsFile)),
              "# This VESA mode was set by Moravel 1.1\nmode 800 600 8\n");
    if (GetParam().boot != BootFolder::kNamed) {
        EXPECT_FALSE(ReadBootFile(kSettingsFile)) << "written where MORAVEL_BOOT used to point";
    }
    std::optional<std::string> requests = ReadHostFile(onBoot(kRequestLog));
    ASSERT_TRUE(requests) << "no shutdown request recorded: " << fSession->Stderr();
    // One line: a time stamp and the words.
    const std::string words = " restart requested\n";
    ASSERT_GT(requests->size(), words.size()) << *requests;
    EXPECT_EQ(requests->substr(requests->size() - words.size()), words) << *requests;
    const std::string stamp = requests->substr(0, requests->size() - words.size());
    EXPECT_EQ(stamp.find_first_of(" \n"), std::string::npos) << *requests;
}

INSTANTIATE_TEST_SUITE_P(BootFolders, MoravelRebootTest,
                         ::testing::Values(RebootCase{"MoravelBoot", BootFolder::kNamed},
                                           RebootCase{"XdgDataHome", BootFolder::kXdgDataHome},
                                           RebootCase{"Home", BootFolder::kHome}),
                         [](const auto& info) { return std::string(info.param.name); });

// The program finds the kit's commands beside its own file, in
// <prefix>/libexec/moravel-kit for <prefix>/bin/moravel, wherever it was
// built: a copy installed elsewhere runs that folder's shutdown, and a copy
// without one runs none, least of all the one where it was built.
struct ElsewhereCase {
    const char* name;
    bool withKitFiles;
};

void PrintTo(const ElsewhereCase& c, std::ostream* out) {
    *out << c.name;
}

class MoravelElsewhereTest : public MoravelSessionTest,
                             public ::testing::WithParamInterface<ElsewhereCase> {};

TEST_P(MoravelElsewhereTest, RunsOnlyTheShutdownBesideItsOwnFile) {
    namespace fs = std::filesystem;
    const fs::path prefix = fSession->FolderPath("prefix");
    const fs::path program = prefix / "bin" / "moravel";
    fs::create_directories(program.parent_path());
    fs::copy_file(ProgramUnderTest(MORAVEL_BINARY), program);
    const std::string marker = fSession->FolderPath("beside-ran");
    if (GetParam().withKitFiles) {
        const fs::path shutdown = prefix / "libexec" / "moravel-kit" / "shutdown";
        fs::create_directories(shutdown.parent_path());
        std::ofstream(shutdown) << "#!/bin/sh\necho \"$*\" > '" << marker << "'\n";
        fs::permissions(shutdown, fs::perms::owner_all);
    }
    ASSERT_NO_FATAL_FAILURE(Launch({}, program));

    Click(kRowFourUnscrolled);
    ASSERT_TRUE(WaitForRowSelected(kRowFourUnscrolled.y));
    Click(kRebootButton);

    if (GetParam().withKitFiles) {
        ExpectExitsWithZero();
        EXPECT_EQ(ReadHostFile(marker), "\n");
    } else {
        const Window alert = WaitForDialog();
        ASSERT_NE(alert, 0u) << "no alert: " << fSession->Stderr();
        EXPECT_EQ(fSession->Client().WmName(alert), "Moravel: not restarted");
        ASSERT_NO_FATAL_FAILURE(DismissWithEnter(alert));
        Click(kCancelButton);
        ExpectExitsWithZero();
    }
    // The shutdown of the build, or of the package, would have logged here.
    EXPECT_FALSE(ReadBootFile(kRequestLog)) << *ReadBootFile(kRequestLog);
    EXPECT_EQ(ReadBootFile(kSettingsFile),
              "# This VESA mode was set by Moravel 1.1\nmode 800 600 8\n");
}

INSTANTIATE_TEST_SUITE_P(Copies, MoravelElsewhereTest,
                         ::testing::Values(ElsewhereCase{"WithItsKitFiles", true},
                                           ElsewhereCase{"WithoutThem", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A save that cannot write the file, with either save button.
enum class SaveFault {
    ConfigIsAFile,  // the home folder's "config" is a plain file
    NoFileSize,     // the file size limit is 0 (ulimit -f 0)
    LinkedOut,      // the drivers' settings folder is a link out of the boot volume
};

struct FailedSaveCase {
    const char* name;
    SaveFault fault;
    Point button;
};

void PrintTo(const FailedSaveCase& c, std::ostream* out) {
    *out << c.name;
}

class MoravelFailedSaveTest : public MoravelSessionTest,
                              public ::testing::WithParamInterface<FailedSaveCase> {};

// The files of a folder, by name.
std::map<std::string, std::string> FilesOf(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path());
        files[entry.path().filename()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

TEST_P(MoravelFailedSaveTest, TellsTheUserAndKeepsRunning) {
    const FailedSaveCase& c = GetParam();
    const std::string config = fSession->BootPath("/boot/home/config");
    const std::string drivers = fSession->BootPath("/boot/home/config/settings/kernel/drivers");
    const std::filesystem::path victim = fSession->FolderPath("victim");
    std::map<std::string, std::string> victimBefore;
    switch (c.fault) {
        case SaveFault::ConfigIsAFile:
            std::filesystem::remove_all(config);
            std::ofstream(config) << "not a folder\n";
            ASSERT_NO_FATAL_FAILURE(Launch());
            break;
        case SaveFault::NoFileSize:
            ASSERT_NO_FATAL_FAILURE(LaunchAfter("ulimit -f 0"));
            break;
        case SaveFault::LinkedOut:
            std::filesystem::create_directories(victim);
            std::ofstream(victim / "vesa") << "mode 1 2 3\n";
            std::ofstream(victim / ".vesa.new-leftover") << "someone else's\n";
            victimBefore = FilesOf(victim);
            std::filesystem::remove_all(drivers);
            std::filesystem::create_directory_symlink(victim, drivers);
            ASSERT_NO_FATAL_FAILURE(Launch());
            break;
    }

    Click(kRowFourUnscrolled);
    Click(c.button);
    const Window alert = WaitForDialog();
    ASSERT_NE(alert, 0u) << "no alert: " << fSession->Stderr();
    EXPECT_EQ(fSession->Client().WmName(alert), "Moravel: not saved");
    ASSERT_NO_FATAL_FAILURE(DismissWithEnter(alert));

    EXPECT_FALSE(fSession->Process().HasExited()) << fSession->Stderr();
    const std::vector<Window> windows = fSession->Client().TopLevelWindows();
    EXPECT_EQ(windows, std::vector<Window>{fWindow});
    EXPECT_FALSE(ReadBootFile(kRequestLog)) << "a shutdown was requested";
    switch (c.fault) {
        case SaveFault::ConfigIsAFile:
            EXPECT_EQ(ReadBootFile("/boot/home/config"), "not a folder\n");
            break;
        case SaveFault::NoFileSize:
            // Nothing written, nothing left half-made.
            EXPECT_TRUE(FilesOf(drivers).empty());
            break;
        case SaveFault::LinkedOut:
            EXPECT_EQ(FilesOf(victim), victimBefore);
            break;
    }

    // Still answering: the user gives up.
    Click(kCancelButton);
    ExpectExitsWithZero();
    EXPECT_FALSE(ReadBootFile(kRequestLog)) << "a shutdown was requested";
}

INSTANTIATE_TEST_SUITE_P(
    Commands, MoravelFailedSaveTest,
    ::testing::Values(
        FailedSaveCase{"ConfigIsAFileSave", SaveFault::ConfigIsAFile, kSaveButton},
        FailedSaveCase{"ConfigIsAFileSaveAndReboot", SaveFault::ConfigIsAFile, kRebootButton},
        FailedSaveCase{"NoFileSizeSave", SaveFault::NoFileSize, kSaveButton},
        FailedSaveCase{"LinkedOutSaveAndReboot", SaveFault::LinkedOut, kRebootButton}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
