// Colours and colour spaces.
#ifndef _GRAPHICS_DEFS_H
#define _GRAPHICS_DEFS_H

#include <SupportDefs.h>

struct rgb_color {
    uint8 red;
    uint8 green;
    uint8 blue;
    uint8 alpha;
};

inline bool operator==(const rgb_color& a, const rgb_color& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}
inline bool operator!=(const rgb_color& a, const rgb_color& b) { return !(a == b); }

enum color_space {
    B_NO_COLOR_SPACE = 0x0000,
    B_RGB32 = 0x0008,   // B, G, R, unused: one 32-bit little-endian word a pixel
    B_RGBA32 = 0x2008,  // B, G, R, A
    B_RGB24 = 0x0003,
    B_CMAP8 = 0x0004,  // one byte a pixel: an index into the system palette
    B_GRAY8 = 0x0002,
};

// The index of the transparent colour in B_CMAP8 images.
#define B_TRANSPARENT_MAGIC_CMAP8 0xff

// The 256-colour system palette that B_CMAP8 pixels index.
struct color_map {
    int32 id;
    rgb_color color_list[256];
    uint8 inversion_map[256];
    uint8 index_map[32768];  // 15-bit RGB (5:5:5) -> nearest palette index
};

const color_map* system_colors();

#endif
