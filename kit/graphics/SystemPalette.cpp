// The system palette that B_CMAP8 pixels index.
//
//   0 - 215    a 6 x 6 x 6 colour cube: index 36 r + 6 g + b, each level 51 apart
//   216 - 245  thirty greys between black and white, none of them in the cube
//   246 - 254  a few colours the cube lacks (gold, orange, dark primaries, ...)
//   255        B_TRANSPARENT_MAGIC_CMAP8, the transparent colour
//
// The colours are a table made by the compiler. The maps back from colours
// to indices (32768 searches of the palette) are built on the first call of
// system_colors(), which drawing never makes: a program that only draws
// starts without that cost.
#include "graphics/SystemPalette.h"

#include <array>

namespace {

constexpr int kCubeLevels = 6;
constexpr int kCubeStep = 51;
constexpr int kGreySteps = 31;  // black and white are both in the cube

constexpr rgb_color kExtraColors[] = {
    {255, 200, 0, 255},   // gold
    {255, 128, 0, 255},   // orange
    {128, 0, 0, 255},     // dark red
    {0, 128, 0, 255},     // dark green
    {0, 0, 128, 255},     // dark blue
    {0, 128, 128, 255},   // teal
    {128, 0, 128, 255},   // purple
    {80, 160, 255, 255},  // sky blue
    {128, 64, 0, 255},    // brown
};

// Transparent pixels carry this colour with alpha 0.
constexpr rgb_color kTransparent = {0x77, 0x74, 0x77, 0};

int Distance(const rgb_color& a, int red, int green, int blue) {
    // Weighted so that the eye's stronger green sensitivity counts.
    const int dr = a.red - red, dg = a.green - green, db = a.blue - blue;
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

uint8 Nearest(const rgb_color* colors, int red, int green, int blue) {
    int best = 0;
    int bestDistance = Distance(colors[0], red, green, blue);
    for (int i = 1; i < 256; i++) {
        if (i == B_TRANSPARENT_MAGIC_CMAP8)
            continue;
        int distance = Distance(colors[i], red, green, blue);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return uint8(best);
}

constexpr std::array<rgb_color, 256> MakeColors() {
    std::array<rgb_color, 256> colors = {};
    int index = 0;
    for (int r = 0; r < kCubeLevels; r++) {
        for (int g = 0; g < kCubeLevels; g++) {
            for (int b = 0; b < kCubeLevels; b++) {
                colors[index++] = {uint8(r * kCubeStep), uint8(g * kCubeStep), uint8(b * kCubeStep),
                                   255};
            }
        }
    }
    for (int step = 1; step < kGreySteps; step++) {
        const uint8 level = uint8((step * 255 + kGreySteps / 2) / kGreySteps);
        colors[index++] = {level, level, level, 255};
    }
    for (const rgb_color& color : kExtraColors)
        colors[index++] = color;
    colors[index++] = kTransparent;
    static_assert(kCubeLevels * kCubeLevels * kCubeLevels + (kGreySteps - 1) +
                          sizeof(kExtraColors) / sizeof(kExtraColors[0]) + 1 ==
                      256,
                  "the palette has 256 entries");
    return colors;
}

constexpr std::array<rgb_color, 256> kColors = MakeColors();

color_map* BuildPalette() {
    static color_map map;
    map.id = 0;
    for (int i = 0; i < 256; i++)
        map.color_list[i] = kColors[i];

    for (int i = 0; i < 256; i++) {
        const rgb_color& c = map.color_list[i];
        map.inversion_map[i] =
            i == B_TRANSPARENT_MAGIC_CMAP8
                ? uint8(B_TRANSPARENT_MAGIC_CMAP8)
                : Nearest(map.color_list, 255 - c.red, 255 - c.green, 255 - c.blue);
    }
    for (int rgb15 = 0; rgb15 < 32768; rgb15++)
        map.index_map[rgb15] = kit::SystemPaletteIndex(rgb15);
    return &map;
}

}  // namespace

uint8 kit::SystemPaletteIndex(int rgb15) {
    // Widen each 5-bit channel back to 8 bits, repeating the top bits.
    auto widen = [](int five) { return (five << 3) | (five >> 2); };
    const int red = widen((rgb15 >> 10) & 31);
    const int green = widen((rgb15 >> 5) & 31);
    const int blue = widen(rgb15 & 31);
    // Nearest() over the whole palette, for a sixth of the work. The distance
    // is a sum of one term per channel, so the cube's nearest entry has the
    // nearest level in each channel (51 apart, an odd step: never a tie). The
    // cube comes first and wins ties, as in the full search; the entries
    // after it are searched in order.
    auto level = [](int value) { return (value + kCubeStep / 2) / kCubeStep; };
    int best = kCubeLevels * kCubeLevels * level(red) + kCubeLevels * level(green) + level(blue);
    int bestDistance = Distance(kColors[best], red, green, blue);
    constexpr int kFirstAfterCube = kCubeLevels * kCubeLevels * kCubeLevels;
    for (int i = kFirstAfterCube; i < B_TRANSPARENT_MAGIC_CMAP8; i++) {
        const int distance = Distance(kColors[i], red, green, blue);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return uint8(best);
}

const rgb_color* kit::SystemPaletteColors() {
    return kColors.data();
}

const color_map* system_colors() {
    static const color_map* palette = BuildPalette();
    return palette;
}
