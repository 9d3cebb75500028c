#include "tools/Cmap8Image.h"

#include "TempFolder.h"

#include <GraphicsDefs.h>

#include <cairo.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

int Distance(const rgb_color& a, const rgb_color& b) {
    return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
}

TEST(SystemPalette, HasDistinctOpaqueColoursAndOneTransparent) {
    const color_map* palette = system_colors();
    ASSERT_NE(nullptr, palette);
    EXPECT_EQ(palette, system_colors());
    std::set<uint32> seen;
    for (int i = 0; i < 256; i++) {
        const rgb_color& c = palette->color_list[i];
        EXPECT_EQ(i == B_TRANSPARENT_MAGIC_CMAP8 ? 0 : 255, c.alpha) << "index " << i;
        if (i != B_TRANSPARENT_MAGIC_CMAP8) {
            EXPECT_TRUE(seen.insert(uint32(c.red) << 16 | uint32(c.green) << 8 | c.blue).second)
                << "index " << i << " repeats a colour";
        }
    }
    EXPECT_TRUE(seen.count(0x000000) && seen.count(0xffffff));
}

TEST(SystemPalette, MapsColoursToNearbyEntries) {
    const color_map* palette = system_colors();
    // Every 15-bit colour finds an opaque entry near it: the cube's levels are
    // 51 apart, so no channel is more than about half of that away.
    for (int rgb15 = 0; rgb15 < 32768; rgb15 += 7) {
        const uint8 index = palette->index_map[rgb15];
        ASSERT_NE(B_TRANSPARENT_MAGIC_CMAP8, index);
        const rgb_color wanted = {uint8((rgb15 >> 10) << 3), uint8(((rgb15 >> 5) & 31) << 3),
                                  uint8((rgb15 & 31) << 3), 255};
        EXPECT_LE(Distance(wanted, palette->color_list[index]), 3 * 30) << "colour " << rgb15;
    }
    // Inverting black gives white and back.
    const uint8 black = palette->index_map[0];
    const uint8 white = palette->index_map[32767];
    EXPECT_EQ(white, palette->inversion_map[black]);
    EXPECT_EQ(black, palette->inversion_map[white]);
    EXPECT_EQ(B_TRANSPARENT_MAGIC_CMAP8, palette->inversion_map[B_TRANSPARENT_MAGIC_CMAP8]);
}

// The map from colours is the nearest opaque entry by the palette's weighted
// distance, the first one on a tie, for every 15-bit colour: the quick search
// that builds it must agree with a search of all 255 entries.
TEST(SystemPalette, MapsEachColourToTheFirstNearestEntry) {
    const color_map* palette = system_colors();
    auto widen = [](int five) { return (five << 3) | (five >> 2); };
    for (int rgb15 = 0; rgb15 < 32768; rgb15++) {
        const int red = widen(rgb15 >> 10), green = widen((rgb15 >> 5) & 31),
                  blue = widen(rgb15 & 31);
        int nearest = 0;
        int nearestDistance = INT_MAX;
        for (int i = 0; i < 256; i++) {
            const rgb_color& c = palette->color_list[i];
            const int dr = c.red - red, dg = c.green - green, db = c.blue - blue;
            const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (i != B_TRANSPARENT_MAGIC_CMAP8 && distance < nearestDistance) {
                nearest = i;
                nearestDistance = distance;
            }
        }
        ASSERT_EQ(nearest, palette->index_map[rgb15]) << "colour " << rgb15;
    }
}

// A PNG with one pixel of each kind that the conversion treats differently.
class Cmap8Image : public ::testing::Test {
protected:
    // Writes a width x 1 PNG whose pixels are the given ARGB words (straight alpha).
    std::string WritePng(const std::vector<uint32>& pixels, int height = 1) {
        const int width = int(pixels.size());
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(surface);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        for (int x = 0; x < width; x++) {
            const uint32 p = pixels[size_t(x)];
            cairo_set_source_rgba(cr, ((p >> 16) & 0xff) / 255.0, ((p >> 8) & 0xff) / 255.0,
                                  (p & 0xff) / 255.0, (p >> 24) / 255.0);
            cairo_rectangle(cr, x, 0, 1, height);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        const std::string path = folder_ / "image.png";
        EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_write_to_png(surface, path.c_str()));
        cairo_surface_destroy(surface);
        return path;
    }

    kit::test::TempFolder folder_;
};

TEST_F(Cmap8Image, KeepsPaletteColoursAndDropsTransparentPixels) {
    const color_map* palette = system_colors();
    auto argb = [](const rgb_color& c) {
        return 0xff000000u | uint32(c.red) << 16 | uint32(c.green) << 8 | c.blue;
    };
    // Every palette colour, then off-palette and (half-)transparent pixels.
    std::vector<uint32> pixels;
    for (int i = 0; i < 255; i++)
        pixels.push_back(argb(palette->color_list[i]));
    pixels.push_back(0x00000000);  // fully transparent
    pixels.push_back(0x60ff0000);  // less than half opaque
    pixels.push_back(0xd0ff0000);  // more than half opaque red
    pixels.push_back(0xff123456);  // an off-palette colour
    const std::string path = WritePng(pixels, 2);

    std::vector<uint8> indices;
    std::string error;
    ASSERT_EQ(B_OK, kit::LoadPngAsCmap8(path, int32(pixels.size()), 2, &indices, &error)) << error;
    ASSERT_EQ(pixels.size() * 2, indices.size());
    for (int i = 0; i < 255; i++)
        EXPECT_EQ(i, indices[size_t(i)]) << "palette colour " << i;
    EXPECT_EQ(B_TRANSPARENT_MAGIC_CMAP8, indices[255]);
    EXPECT_EQ(B_TRANSPARENT_MAGIC_CMAP8, indices[256]);
    EXPECT_EQ(palette->index_map[31 << 10], indices[257]);
    const rgb_color offPalette = {0x12, 0x34, 0x56, 255};
    EXPECT_LE(Distance(offPalette, palette->color_list[indices[258]]), 3 * 30);
    // The second row is the same: rows are stored one after the other.
    EXPECT_TRUE(std::equal(indices.begin(), indices.begin() + long(pixels.size()),
                           indices.begin() + long(pixels.size())));
}

TEST_F(Cmap8Image, RefusesWrongSizeAndNonPng) {
    const std::string path = WritePng({0xff000000, 0xff000000});
    std::vector<uint8> indices;
    std::string error;
    EXPECT_EQ(B_BAD_VALUE, kit::LoadPngAsCmap8(path, 32, 32, &indices, &error));
    EXPECT_EQ(path + ": the image is 2 x 1 pixels, not 32 x 32", error);

    const std::string text = folder_ / "text.png";
    std::ofstream(text) << "not a PNG";
    EXPECT_EQ(B_BAD_DATA, kit::LoadPngAsCmap8(text, 1, 1, &indices, &error));
    EXPECT_EQ(0u, error.find(text + ": ")) << error;
}

}  // namespace
