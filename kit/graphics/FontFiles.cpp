#include "graphics/FontFiles.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <mutex>
#include <tuple>

namespace kit {

namespace {

// The kit's families and the first part of their files' names.
struct Family {
    const char* name;
    const char* file;
};
const Family kFamilies[] = {
    {"DejaVu Sans", "DejaVuSans"},
    {"DejaVu Sans Mono", "DejaVuSansMono"},
};

const char* StyleSuffix(bool bold, bool italic) {
    if (bold)
        return italic ? "-BoldOblique" : "-Bold";
    return italic ? "-Oblique" : "";
}

// Guards the library: FreeType opens and closes faces one at a time. Cairo
// locks each face while it uses it.
std::mutex sLock;
FT_Library sLibrary = nullptr;

const cairo_user_data_key_t kFaceKey = {};

void DoneFace(void* face) {
    std::lock_guard<std::mutex> lock(sLock);
    FT_Done_Face(static_cast<FT_Face>(face));
}

// The face in `path`, if it is `family` in the style asked for.
cairo_font_face_t* OpenFace(const std::string& path, const std::string& family, bool bold,
                            bool italic) {
    FT_Face face = nullptr;
    if (FT_New_Face(sLibrary, path.c_str(), 0, &face) != 0)
        return nullptr;
    const bool isBold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    const bool isItalic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    if (face->family_name == nullptr || family != face->family_name || isBold != bold ||
        isItalic != italic) {
        FT_Done_Face(face);
        return nullptr;
    }
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    if (cairo_font_face_status(cairoFace) != CAIRO_STATUS_SUCCESS ||
        cairo_font_face_set_user_data(cairoFace, &kFaceKey, face, DoneFace) !=
            CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(cairoFace);
        FT_Done_Face(face);
        return nullptr;
    }
    return cairoFace;
}

}  // namespace

const std::vector<std::string>& FontFolders() {
    // Debian's and Ubuntu's, Fedora's, Arch Linux's.
    static const std::vector<std::string> folders = {
        "/usr/share/fonts/truetype/dejavu",
        "/usr/share/fonts/dejavu-sans-fonts",
        "/usr/share/fonts/dejavu-sans-mono-fonts",
        "/usr/share/fonts/TTF",
    };
    return folders;
}

cairo_font_face_t* OpenFontFace(const std::string& family, bool bold, bool italic,
                                const std::vector<std::string>& folders) {
    const Family* known = nullptr;
    for (const Family& candidate : kFamilies) {
        if (family == candidate.name)
            known = &candidate;
    }
    if (known == nullptr)
        return nullptr;

    std::lock_guard<std::mutex> lock(sLock);
    if (sLibrary == nullptr && FT_Init_FreeType(&sLibrary) != 0) {
        sLibrary = nullptr;
        return nullptr;
    }
    const std::string file = std::string(known->file) + StyleSuffix(bold, italic) + ".ttf";
    for (const std::string& folder : folders) {
        if (cairo_font_face_t* face = OpenFace(folder + "/" + file, family, bold, italic))
            return face;
    }
    return nullptr;
}

cairo_font_face_t* KitFontFace(const std::string& family, bool bold, bool italic) {
    // Never destroyed, so that text drawn while the process ends still finds
    // its faces.
    static std::mutex lock;
    static auto* faces = new std::map<std::tuple<std::string, bool, bool>, cairo_font_face_t*>;
    std::lock_guard<std::mutex> guard(lock);
    auto key = std::make_tuple(family, bold, italic);
    auto found = faces->find(key);
    if (found != faces->end())
        return found->second;
    cairo_font_face_t* face = OpenFontFace(family, bold, italic, FontFolders());
    (*faces)[key] = face;
    return face;
}

}  // namespace kit
