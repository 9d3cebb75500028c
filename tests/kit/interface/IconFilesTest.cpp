// Icons read from PNG files, as a package installs a program's icons in the
// desktop's icon theme: the colours as the file holds them (not multiplied by
// alpha, as Cairo holds them), and nothing from a file that is missing, is no
// PNG or is not of its folder's size.
#include "interface/IconFiles.h"

#include "TempFolder.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace kit {
namespace {

// Writes a PNG of `width` x `height` pixels of `format`, given as Cairo holds
// them (ARGB32 multiplied by alpha), row by row; through Cairo, which writes
// them unmultiplied, and writes no alpha for RGB24.
void WritePng(const std::string& path, int width, int height, const std::vector<uint32>& pixels,
              cairo_format_t format = CAIRO_FORMAT_ARGB32) {
    cairo_surface_t* surface = cairo_image_surface_create(format, width, height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++)
            reinterpret_cast<uint32*>(data + y * stride)[x] = pixels[y * width + x];
    }
    cairo_surface_mark_dirty(surface);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_write_to_png(surface, path.c_str())) << path;
    cairo_surface_destroy(surface);
}

// A square of one colour.
void WriteSquare(const std::string& path, int side, uint32 pixel) {
    WritePng(path, side, side, std::vector<uint32>(side * side, pixel));
}

TEST(IconFilesTest, ColoursComeAsTheFileHoldsThem) {
    test::TempFolder folder;
    WritePng(folder / "alpha.png", 2, 2, {0xff123456, 0x80402010, 0x00000000, 0x40101010});
    std::optional<WindowIcon> icon = ReadIconFile(folder / "alpha.png", 2);
    ASSERT_TRUE(icon);
    EXPECT_EQ(2, icon->width);
    EXPECT_EQ(2, icon->height);
    EXPECT_EQ((std::vector<uint32>{0xff123456, 0x80804020, 0x00000000, 0x40404040}), icon->argb);

    // A PNG without alpha is opaque.
    WritePng(folder / "opaque.png", 2, 2, {0x00abcdef, 0x00010203, 0x00000000, 0x00ffffff},
             CAIRO_FORMAT_RGB24);
    icon = ReadIconFile(folder / "opaque.png", 2);
    ASSERT_TRUE(icon);
    EXPECT_EQ((std::vector<uint32>{0xffabcdef, 0xff010203, 0xff000000, 0xffffffff}), icon->argb);
}

TEST(IconFilesTest, SkipsFilesThatAreNoIconOfTheirSize) {
    test::TempFolder folder;
    WriteSquare(folder / "32.png", 32, 0xff0000ff);
    WritePng(folder / "48x32.png", 48, 32, std::vector<uint32>(48 * 32, 0xff0000ff));
    test::WriteFile(folder / "text.png", "not a picture\n");
    const std::string whole = test::ReadFile(folder / "32.png");
    test::WriteFile(folder / "truncated.png", whole.substr(0, whole.size() / 2));

    const struct {
        const char* file;
        int32 size;
    } cases[] = {
        {"32.png", 48},   {"32.png", 16},        {"48x32.png", 48},   {"48x32.png", 32},
        {"text.png", 32}, {"truncated.png", 32}, {"missing.png", 32}, {"", 32},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ReadIconFile(folder / c.file, c.size)) << c.file << " as " << c.size;
    }
    EXPECT_TRUE(ReadIconFile(folder / "32.png", 32));
}

// The program's icons under a prefix, by its name: each size from its own
// folder, skipped where its file is missing or of another size.
TEST(IconFilesTest, FindsTheProgramsIconsInTheThemeUnderItsPrefix) {
    test::TempFolder folder;
    const std::string prefix = folder.Path().string() + "/";
    const std::string theme = prefix + "share/icons/hicolor/";
    WriteSquare(theme + "48x48/apps/probe.png", 48, 0xff00ff00);
    WriteSquare(theme + "64x64/apps/probe.png", 32, 0xff00ff00);
    WriteSquare(theme + "128x128/apps/other.png", 128, 0xff00ff00);
    WriteSquare(theme + "16x16/apps/probe.png", 16, 0xffff0000);
    WriteSquare(prefix + "share/icons/probe.png", 128, 0xff00ff00);

    const std::vector<WindowIcon> icons = ReadThemeIcons(prefix, "probe", {48, 64, 128});
    ASSERT_EQ(1u, icons.size());
    EXPECT_EQ(48, icons[0].width);
    EXPECT_EQ(48, icons[0].height);
    EXPECT_EQ(std::vector<uint32>(48 * 48, 0xff00ff00), icons[0].argb);

    EXPECT_TRUE(ReadThemeIcons(prefix, "other", {48, 64}).empty());
    std::vector<int32> sizes;
    for (const WindowIcon& icon : ReadThemeIcons(prefix, "probe", {16, 48}))
        sizes.push_back(icon.width);
    EXPECT_EQ((std::vector<int32>{16, 48}), sizes);
}

}  // namespace
}  // namespace kit
