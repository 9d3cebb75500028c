// What `cmake --install` puts where a Linux desktop finds it.
#include "ChildProcess.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace {

const e2e::milliseconds kWait(60000);

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int RunTool(const kit::test::TempFolder& folder, const std::vector<std::string>& argv) {
    e2e::LaunchOptions options;
    options.argv = argv;
    options.stdoutPath = folder / "stdout";
    options.stderrPath = folder / "stderr";
    return e2e::RunProgram(options, kWait);
}

// Runs the install scripts of the program's and the resources' folders, as
// `cmake --install --strip` does, into a fresh prefix.
TEST(Install, ProgramDesktopEntryAndIconLandWhereDesktopsLook) {
    kit::test::TempFolder folder;
    const std::string prefix = folder / "prefix";
    for (const char* script : {APP_INSTALL_SCRIPT, RESOURCES_INSTALL_SCRIPT}) {
        ASSERT_EQ(0, RunTool(folder, {CMAKE_COMMAND_PATH, "-DCMAKE_INSTALL_PREFIX=" + prefix,
                                      "-DCMAKE_INSTALL_DO_STRIP=1", "-P", script}))
            << ReadFile(folder / "stderr");
    }

    const std::string program = prefix + "/bin/Moravel";
    EXPECT_EQ(0, access(program.c_str(), X_OK));
    // Stripped on the way, it still carries its resources.
    ASSERT_EQ(0, RunTool(folder, {RESLIST, program})) << ReadFile(folder / "stderr");
    EXPECT_NE(std::string::npos,
              ReadFile(folder / "stdout").find("'MIMS' 1 \"BEOS:APP_SIG\" 26 bytes\n"));

    const std::string entry = ReadFile(prefix + "/share/applications/moravel.desktop");
    EXPECT_EQ(0u, entry.find("[Desktop Entry]\n")) << entry;
    for (const char* line : {"\nType=Application\n", "\nName=Moravel\n", "\nExec=Moravel\n",
                             "\nIcon=moravel\n", "\nStartupWMClass=Moravel\n"})
        EXPECT_NE(std::string::npos, entry.find(line)) << line;

    const std::string icon = ReadFile(prefix + "/share/icons/hicolor/32x32/apps/moravel.png");
    EXPECT_EQ(ReadFile(std::string(SOURCE_DIR) + "/resources/images/icon-32.png"), icon);
    EXPECT_EQ(0u, icon.find("\x89PNG"));
}

}  // namespace
