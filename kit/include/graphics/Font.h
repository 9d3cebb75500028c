// Fonts. Text is drawn with Cairo, the kit's DejaVu fonts read from their
// files through FreeType and others found through fontconfig; the plain font
// is "DejaVu Sans" at 11 points, antialiased in grey with slight hinting and
// whole-pixel advances, so that widths measured here match what is drawn.
// Text is UTF-8; each broken sequence in it is measured and drawn as U+FFFD,
// and the text goes on after it.
#ifndef _FONT_H
#define _FONT_H

#include <SupportDefs.h>

#include <string>

struct font_height {
    float ascent;   // above the baseline
    float descent;  // below it
    float leading;  // extra space between lines
};

enum {
    B_REGULAR_FACE = 0x0040,
    B_BOLD_FACE = 0x0020,
    B_ITALIC_FACE = 0x0001,
};

// Which parts of a font SetFont() takes.
enum {
    B_FONT_FAMILY_AND_STYLE = 0x0001,
    B_FONT_SIZE = 0x0002,
    B_FONT_FACE = 0x0100,
    B_FONT_ALL = 0x01ff,
};

class BFont {
public:
    // The plain font.
    BFont();
    BFont(const BFont* font);

    void SetFamily(const char* family);
    const char* Family() const;
    void SetSize(float size);
    float Size() const;
    void SetFace(uint16 face);
    uint16 Face() const;

    float StringWidth(const char* string) const;
    float StringWidth(const char* string, int32 length) const;
    void GetHeight(font_height* height) const;

    bool operator==(const BFont& other) const;
    bool operator!=(const BFont& other) const { return !(*this == other); }

private:
    std::string fFamily;
    float fSize;
    uint16 fFace;
};

extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
extern const BFont* be_fixed_font;

#endif
