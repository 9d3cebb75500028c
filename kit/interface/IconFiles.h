// Icons from PNG files: the program's icons as its package installs them in
// the desktop's icon theme, <prefix>/share/icons/hicolor/<S>x<S>/apps/<name>.png,
// for the sizes that its resources lack.
#ifndef KIT_INTERFACE_ICON_FILES_H
#define KIT_INTERFACE_ICON_FILES_H

#include "server/Display.h"

#include <optional>
#include <string>
#include <vector>

namespace kit {

// The PNG file at `path` as an icon, when it is `size` x `size` pixels;
// nothing when it is missing, unreadable, no PNG or of another size.
std::optional<WindowIcon> ReadIconFile(const std::string& path, int32 size);

// The icons of the program `name` in the icon theme under `prefix` (ending
// in '/'), of each of `sizes` that is there and of its folder's size.
std::vector<WindowIcon> ReadThemeIcons(const std::string& prefix, const std::string& name,
                                       const std::vector<int32>& sizes);

}  // namespace kit

#endif
