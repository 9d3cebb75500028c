// What `cmake --install` puts where a Linux desktop and a distribution find it.
#include "ChildProcess.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

const e2e::milliseconds kWait(60000);

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A PNG's width or height: the big-endian word at `offset` of its header.
int PngSide(const std::string& png, size_t offset) {
    if (png.size() < offset + 4)
        return -1;
    int side = 0;
    for (size_t i = 0; i < 4; i++)
        side = side << 8 | static_cast<unsigned char>(png[offset + i]);
    return side;
}

int RunTool(const kit::test::TempFolder& folder, const std::vector<std::string>& argv) {
    e2e::LaunchOptions options;
    options.argv = argv;
    options.stdoutPath = folder / "stdout";
    options.stderrPath = folder / "stderr";
    return e2e::RunProgram(options, kWait);
}

// Runs install scripts of the build's folders, as `cmake --install --strip`
// does, into `prefix`.
void Install(const kit::test::TempFolder& folder, const std::string& prefix,
             std::initializer_list<const char*> scripts) {
    for (const char* script : scripts) {
        ASSERT_EQ(0, RunTool(folder, {CMAKE_COMMAND_PATH, "-DCMAKE_INSTALL_PREFIX=" + prefix,
                                      "-DCMAKE_INSTALL_DO_STRIP=1", "-P", script}))
            << script << ": " << ReadFile(folder / "stderr");
    }
}

// A file compressed as distributions keep them: gzip without the original
// name or a time stamp, so that the same input gives the same bytes.
void ExpectReproducibleGzip(const std::string& path) {
    const std::string bytes = ReadFile(path);
    ASSERT_GT(bytes.size(), 10u) << path;
    EXPECT_EQ(bytes.substr(0, 3), "\x1f\x8b\x08") << path;
    EXPECT_EQ(bytes[3], '\0') << path << ": a name or other header fields";
    EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0')) << path << ": a time stamp";
}

TEST(Install, ProgramDesktopEntryAndIconLandWhereDesktopsLook) {
    kit::test::TempFolder folder;
    const std::string prefix = folder / "prefix";
    ASSERT_NO_FATAL_FAILURE(
        Install(folder, prefix, {APP_INSTALL_SCRIPT, RESOURCES_INSTALL_SCRIPT}));

    const std::string program = prefix + "/bin/moravel";
    EXPECT_EQ(0, access(program.c_str(), X_OK));
    // Stripped on the way, it still carries its resources.
    ASSERT_EQ(0, RunTool(folder, {RESLIST, program})) << ReadFile(folder / "stderr");
    EXPECT_NE(std::string::npos,
              ReadFile(folder / "stdout").find("'MIMS' 1 \"BEOS:APP_SIG\" 26 bytes\n"));

    const std::string entry = ReadFile(prefix + "/share/applications/moravel.desktop");
    EXPECT_EQ(0u, entry.find("[Desktop Entry]\n")) << entry;
    for (const char* line :
         {"\nType=Application\n", "\nName=Moravel\n", "\nExec=moravel\n", "\nIcon=moravel\n",
          "\nStartupNotify=true\n", "\nStartupWMClass=moravel\n"})
        EXPECT_NE(std::string::npos, entry.find(line)) << line;

    // Each size in its own folder of the icon theme, as large as the folder
    // says, and the drawing they come from as the scalable one.
    const std::string images = std::string(SOURCE_DIR) + "/resources/images/";
    const std::string icons = prefix + "/share/icons/hicolor/";
    for (int size : {16, 32, 48, 64, 128}) {
        SCOPED_TRACE(size);
        const std::string side = std::to_string(size);
        const std::string icon = ReadFile(icons + side + "x" + side + "/apps/moravel.png");
        EXPECT_EQ(ReadFile(images + "icon-" + side + ".png"), icon);
        ASSERT_EQ(0u, icon.find(std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16)));
        EXPECT_EQ(PngSide(icon, 16), size);
        EXPECT_EQ(PngSide(icon, 20), size);
    }
    const std::string scalable = ReadFile(icons + "scalable/apps/moravel.svg");
    EXPECT_EQ(ReadFile(images + "icon-32.svg"), scalable);
    EXPECT_NE(std::string::npos, scalable.find("<svg "));
}

// The manual page, the AppStream metadata and the licence: where a
// distribution looks for them, and naming what the program's own install
// puts in place.
TEST(Install, ManualPageMetadataAndLicenceLandWhereDistributionsLook) {
    kit::test::TempFolder folder;
    const std::string prefix = folder / "prefix";
    ASSERT_NO_FATAL_FAILURE(Install(folder, prefix, {PACKAGING_INSTALL_SCRIPT}));

    ExpectReproducibleGzip(prefix + "/share/man/man1/moravel.1.gz");
    ExpectReproducibleGzip(prefix + "/share/doc/moravel/changelog.gz");

    const std::string metainfo =
        ReadFile(prefix + "/share/metainfo/org.moravel.Moravel.metainfo.xml");
    for (const std::string& element :
         {std::string("<id>org.moravel.Moravel</id>"),
          std::string("<launchable type=\"desktop-id\">moravel.desktop</launchable>"),
          std::string("<binary>moravel</binary>"),
          std::string("<project_license>MIT</project_license>"),
          std::string("<release version=\"") + PROJECT_VERSION + "\" date=\""})
        EXPECT_NE(std::string::npos, metainfo.find(element)) << element;
    EXPECT_EQ(std::string::npos, metainfo.find('@')) << "a value was not filled in";

    // Debian's machine-readable format, with the licence's text word for word.
    const std::string copyright = ReadFile(prefix + "/share/doc/moravel/copyright");
    EXPECT_EQ(0u, copyright.find("Format: https://www.debian.org/doc/packaging-manuals/"
                                 "copyright-format/1.0/\n"));
    EXPECT_NE(std::string::npos, copyright.find("\nFiles: *\nCopyright: "));
    const std::string licence = ReadFile(std::string(SOURCE_DIR) + "/LICENSE");
    const size_t terms = licence.find("Permission is hereby granted");
    ASSERT_NE(std::string::npos, terms);
    std::string expected = "License: Expat\n";
    std::istringstream lines(licence.substr(terms));
    for (std::string line; std::getline(lines, line);)
        expected += line.empty() ? " .\n" : " " + line + "\n";
    EXPECT_NE(std::string::npos, copyright.find(expected)) << copyright;
}

}  // namespace
