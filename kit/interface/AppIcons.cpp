#include "interface/AppIcons.h"

#include <GraphicsDefs.h>
#include <Resources.h>

#include "graphics/SystemPalette.h"
#include "interface/IconFiles.h"
#include "storage/AppResources.h"
#include "support/InstallPrefix.h"

#include <errno.h>

#include <algorithm>

namespace kit {

namespace {

struct IconResource {
    type_code type;
    const char* name;
    int32 size;
};

const IconResource kIconResources[] = {
    {'ICON', "BEOS:L:STD_ICON", 32},
    {'MICN', "BEOS:M:STD_ICON", 16},
};

// The sizes of the icon theme that task bars and window switchers ask for.
// Larger ones would make the window's icon property too large to send in
// one request to a server without big requests.
const int32 kThemeSizes[] = {16, 32, 48, 64, 128};

std::vector<WindowIcon> ReadIcons() {
    std::vector<WindowIcon> icons;
    int32 largest = 0;
    BResources* resources = AppResources();
    if (resources->InitCheck() == B_OK) {
        for (const IconResource& wanted : kIconResources) {
            size_t size = 0;
            const void* data = resources->LoadResource(wanted.type, wanted.name, &size);
            if (data != nullptr && size == static_cast<size_t>(wanted.size) * wanted.size) {
                icons.push_back(
                    IconFromCmap8(static_cast<const uint8*>(data), wanted.size, wanted.size));
                largest = std::max(largest, wanted.size);
            }
        }
    }
    // Larger ones from the program's icons in the theme, installed beside it.
    std::vector<int32> larger;
    for (int32 size : kThemeSizes) {
        if (size > largest)
            larger.push_back(size);
    }
    for (WindowIcon& icon : ReadThemeIcons(InstallPrefix(), program_invocation_short_name, larger))
        icons.push_back(std::move(icon));
    return icons;
}

}  // namespace

WindowIcon IconFromCmap8(const uint8* pixels, int32 width, int32 height) {
    const rgb_color* palette = SystemPaletteColors();
    WindowIcon icon;
    icon.width = width;
    icon.height = height;
    icon.argb.reserve(static_cast<size_t>(width) * height);
    for (int32 i = 0; i < width * height; i++) {
        const uint8 index = pixels[i];
        if (index == B_TRANSPARENT_MAGIC_CMAP8) {
            icon.argb.push_back(0);
            continue;
        }
        const rgb_color color = palette[index];
        icon.argb.push_back(0xff000000u | (uint32)color.red << 16 | (uint32)color.green << 8 |
                            color.blue);
    }
    return icon;
}

const std::vector<WindowIcon>& AppIcons() {
    static const std::vector<WindowIcon> sIcons = ReadIcons();
    return sIcons;
}

}  // namespace kit
