// The kit's fonts read from their files: the same text, pixel for pixel, as
// the same fonts found through fontconfig, and a fall back to fontconfig for
// anything that is not the kit's font in the style asked for.
#include "graphics/CairoFont.h"
#include "graphics/FontFiles.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace kit {
namespace {

// These tests check that a font face read straight from its file cannot be told from the one
// fontconfig finds. For each Style, Draw() renders the same sample both ways into memory, and the
// pixels and metrics are compared at several sizes. The fallback tests cover the other outcome:
// KitFontFace() and OpenFontFace() return null when no file fits the family and style asked for.
struct Style {
    const char* family;
    uint16 face;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Style.
// It makes failures name the font instead of dumping the struct's bytes.
void PrintTo(const Style& style, std::ostream* out) {
    *out << style.family << " face " << style.face;
}

const char kSample[] = "1024 x  768 x 16 Save & Reboot";

// The sample drawn in black on white with the kit's font settings; through
// fontconfig instead when `fontconfig` is set.
std::vector<unsigned char> Draw(const BFont& font, bool fontconfig, cairo_text_extents_t* text,
                                cairo_font_extents_t* extents) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 240, 24);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_source_rgb(cairo, 1, 1, 1);
    cairo_paint(cairo);
    SetCairoFont(cairo, font);
    if (fontconfig) {
        // Must follow SetCairoFont(): this replaces only the face and leaves the size and font
        // options as set, so the two renderings differ in nothing but where the face came from.
        cairo_select_font_face(
            cairo, font.Family(),
            font.Face() & B_ITALIC_FACE ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
            font.Face() & B_BOLD_FACE ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    }
    cairo_set_source_rgb(cairo, 0, 0, 0);
    cairo_move_to(cairo, 2, 17);
    cairo_show_text(cairo, kSample);
    cairo_text_extents(cairo, kSample, text);
    cairo_font_extents(cairo, extents);
    cairo_destroy(cairo);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The pixels are copied out before the surface, which owns them, is destroyed. Rows are
    // counted by stride; the 24 is the surface height above and has to change with it.
    std::vector<unsigned char> pixels(data, data + cairo_image_surface_get_stride(surface) * 24);
    cairo_surface_destroy(surface);
    return pixels;
}

class FontFilesTest : public ::testing::TestWithParam<Style> {};

TEST_P(FontFilesTest, DrawsAndMeasuresAsTheFontFoundThroughFontconfig) {
    BFont font;
    font.SetFamily(GetParam().family);
    font.SetFace(GetParam().face);
    const bool bold = (GetParam().face & B_BOLD_FACE) != 0;
    const bool italic = (GetParam().face & B_ITALIC_FACE) != 0;
    // With null here, both drawings could come from fontconfig and the comparison would prove
    // nothing.
    ASSERT_NE(KitFontFace(font.Family(), bold, italic), nullptr) << "not read from its file";
    // Asking twice gives the same face, which the test does not destroy.
    EXPECT_EQ(KitFontFace(font.Family(), bold, italic), KitFontFace(font.Family(), bold, italic));

    for (float size : {11.0f, 12.0f, 20.0f}) {
        SCOPED_TRACE(size);
        font.SetSize(size);
        cairo_text_extents_t fileText, configText;
        cairo_font_extents_t fileFont, configFont;
        const std::vector<unsigned char> fromFile = Draw(font, false, &fileText, &fileFont);
        const std::vector<unsigned char> fromConfig = Draw(font, true, &configText, &configFont);
        // Compared with == inside EXPECT_TRUE, so a failure prints the message and not two pixel
        // buffers.
        EXPECT_TRUE(fromFile == fromConfig) << "the text looks different";
        EXPECT_EQ(fileText.x_advance, configText.x_advance);
        EXPECT_EQ(fileText.width, configText.width);
        EXPECT_EQ(fileFont.ascent, configFont.ascent);
        EXPECT_EQ(fileFont.descent, configFont.descent);
        EXPECT_EQ(fileFont.height, configFont.height);
        // Something was drawn at all.
        EXPECT_NE(std::count(fromFile.begin(), fromFile.end(), 0xff), (long)fromFile.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, FontFilesTest,
                         ::testing::Values(Style{"DejaVu Sans", B_REGULAR_FACE},
                                           Style{"DejaVu Sans", B_BOLD_FACE},
                                           Style{"DejaVu Sans", B_ITALIC_FACE},
                                           Style{"DejaVu Sans", B_BOLD_FACE | B_ITALIC_FACE},
                                           Style{"DejaVu Sans Mono", B_REGULAR_FACE},
                                           Style{"DejaVu Sans Mono", B_BOLD_FACE}));

TEST(FontFilesFallbackTest, OtherFamiliesAreLeftToFontconfig) {
    EXPECT_EQ(KitFontFace("DejaVu Serif", false, false), nullptr);
    // The family name has to match in case as well.
    EXPECT_EQ(KitFontFace("dejavu sans", false, false), nullptr);
    EXPECT_EQ(KitFontFace("", false, false), nullptr);
}

// A folder whose files are not what their names say is passed over.
TEST(FontFilesFallbackTest, FilesThatAreNotTheFontAskedForArePassedOver) {
    // The first folder is taken to be the one holding the installed DejaVu files, which the copies
    // below come from.
    const std::string system = FontFolders().front();
    ASSERT_TRUE(std::filesystem::exists(system + "/DejaVuSans.ttf"))
        << "needs the Debian package fonts-dejavu-core";
    test::TempFolder empty, wrong;
    const std::string wrongFolder = wrong.Path().string();
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // any font is opened.
    std::ofstream(wrongFolder + "/DejaVuSans-Bold.ttf") << "not a font";
    // Right family, wrong weight: the family name alone must not be enough.
    std::filesystem::copy_file(system + "/DejaVuSans-Bold.ttf", wrongFolder + "/DejaVuSans.ttf");
    std::filesystem::copy_file(system + "/DejaVuSansMono.ttf",
                               wrongFolder + "/DejaVuSans-Oblique.ttf");

    // The empty folder comes first, so a missing file must not end the search either.
    const std::vector<std::string> wrongOnly = {empty.Path().string(), wrongFolder};
    EXPECT_EQ(OpenFontFace("DejaVu Sans", false, false, wrongOnly), nullptr) << "bold as plain";
    EXPECT_EQ(OpenFontFace("DejaVu Sans", true, false, wrongOnly), nullptr) << "not a font";
    EXPECT_EQ(OpenFontFace("DejaVu Sans", false, true, wrongOnly), nullptr) << "another family";
    EXPECT_EQ(OpenFontFace("DejaVu Sans", false, false, {}), nullptr);

    // The right file in a later folder is found.
    cairo_font_face_t* face = OpenFontFace("DejaVu Sans", false, false, {wrongFolder, system});
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(cairo_font_face_status(face), CAIRO_STATUS_SUCCESS);
    // A face from OpenFontFace() belongs to the caller, who releases it.
    cairo_font_face_destroy(face);
}

}  // namespace
}  // namespace kit
