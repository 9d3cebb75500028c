// The resource compiler and lister as the build and people run them.
#include "storage/ResourceContainer.h"

#include "ChildProcess.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

const e2e::milliseconds kWait(20000);

using kit::test::ReadFile;
using kit::test::WriteFile;

// What one run left behind: its exit code and both output streams.
struct ToolRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Both streams go to files in the caller's folder and are read back once RunProgram has returned.
// The file names are fixed, so a later run in the same folder uses them again; an earlier ToolRun
// stays usable because it holds the text itself.
ToolRun RunTool(const kit::test::TempFolder& folder, std::vector<std::string> argv) {
    e2e::LaunchOptions options;
    options.argv = std::move(argv);
    options.stdoutPath = folder / "stdout";
    options.stderrPath = folder / "stderr";
    const int code = e2e::RunProgram(options, kWait);
    return {code, ReadFile(folder / "stdout"), ReadFile(folder / "stderr")};
}

TEST(Rescomp, WritesTheContainerAndTheFilesItRead) {
    kit::test::TempFolder folder;
    WriteFile(folder / "logo.bin", "\x01\x02");
    WriteFile(folder / "defs.rdef",
              "'MIMS' 1 \"BEOS:APP_SIG\" string \"a/b\"\n'bits' 2 \"on\" file \"logo.bin\"\n");
    const ToolRun run = RunTool(
        folder, {RESCOMP, "-d", folder / "out.d", folder / "defs.rdef", folder / "out.rsrc"});
    ASSERT_EQ(0, run.exitCode) << run.err;
    EXPECT_EQ("", run.err);

    const std::string container = ReadFile(folder / "out.rsrc");
    std::vector<kit::ResourceEntry> entries;
    ASSERT_EQ(B_OK, kit::ResourceContainer::Read(reinterpret_cast<const uint8*>(container.data()),
                                                 container.size(), &entries));
    // Asserted rather than expected, because entries[1] is read next.
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ(std::vector<uint8>({1, 2}), entries[1].data);
    // The dependency file is a single make rule, target then input. The definitions name logo.bin
    // without a folder, yet it is listed with the folder of defs.rdef in front; defs.rdef itself
    // is not listed.
    EXPECT_EQ((folder / "out.rsrc") + ": " + (folder / "logo.bin") + "\n",
              ReadFile(folder / "out.d"));
}

TEST(Rescomp, BadInputNamesTheLineAndKeepsTheOldOutput) {
    kit::test::TempFolder folder;
    // The value is missing at the very end of the third line. The newline after int32 must not
    // push the reported line number to 4.
    WriteFile(
        folder / "defs.rdef",
        "# one good entry, then a bad one\n'MIMS' 1 \"a\" string \"x\"\n'APPF' 1 \"b\" int32\n");
    WriteFile(folder / "out.rsrc", "old");
    const ToolRun run = RunTool(folder, {RESCOMP, folder / "defs.rdef", folder / "out.rsrc"});
    EXPECT_EQ(1, run.exitCode);
    EXPECT_EQ((folder / "defs.rdef") + ":3: expected an int32 value before the end of the file\n",
              run.err);
    // The first entry was valid, so a tool that wrote its output entry by entry would already have
    // replaced the old content.
    EXPECT_EQ("old", ReadFile(folder / "out.rsrc"));

    const ToolRun missing = RunTool(folder, {RESCOMP, folder / "absent.rdef", folder / "out.rsrc"});
    EXPECT_EQ(1, missing.exitCode);
    EXPECT_EQ((folder / "absent.rdef") + ": cannot read: No such file or directory\n", missing.err);
    // Leaving out the output path gives 2, which sets wrong usage apart from the 1 for bad or
    // absent input.
    EXPECT_EQ(2, RunTool(folder, {RESCOMP, folder / "defs.rdef"}).exitCode);
}

TEST(Reslist, ReportsFilesWithoutValidResources) {
    kit::test::TempFolder folder;
    // The lister itself carries no resources; a text file is no executable.
    WriteFile(folder / "text", "hello");
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {RESLIST, ": carries no resources\n"},
        {folder / "text", ": not a readable executable\n"},
        {folder / "absent", ": No such file or directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // A failure must be told on stderr alone, so that a script reading stdout gets nothing it
        // could take for a listing.
        const ToolRun run = RunTool(folder, {RESLIST, c.path});
        EXPECT_EQ(1, run.exitCode);
        EXPECT_EQ("reslist: " + c.path + c.message, run.err);
        EXPECT_EQ("", run.out);
    }
}

}  // namespace
