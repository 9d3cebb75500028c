// The kit's own fonts, loaded from their files through FreeType.
//
// Looking a font up through fontconfig first reads its whole configuration
// and cache, which costs a small program more than everything else it does
// before its first frame. The kit's fonts are DejaVu Sans and DejaVu Sans
// Mono, so it looks for their files where systems install them, and leaves
// anything else (another family, a missing or unexpected file) to fontconfig.
#ifndef KIT_GRAPHICS_FONT_FILES_H
#define KIT_GRAPHICS_FONT_FILES_H

#include <cairo.h>

#include <string>
#include <vector>

namespace kit {

// The folders searched for the font files, in order.
const std::vector<std::string>& FontFolders();

// The face of `family` in the style asked for, from its file in the first of
// `folders` that has it; null when the family is not one of the kit's, or no
// file there is that font in that style. The caller owns the reference.
cairo_font_face_t* OpenFontFace(const std::string& family, bool bold, bool italic,
                                const std::vector<std::string>& folders);

// The same from FontFolders(), opened once and kept for the life of the
// process (misses too); the caller does not own the reference.
cairo_font_face_t* KitFontFace(const std::string& family, bool bold, bool italic);

}  // namespace kit

#endif
