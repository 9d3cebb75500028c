// An image in memory: pixels of one colour space in rows, top row first.
//
// B_RGB32 and B_RGBA32 pixels are four bytes each, blue, green, red, alpha
// (a little-endian 0xAARRGGBB word); B_RGB24 three, blue, green, red; B_CMAP8
// and B_GRAY8 one. Each row takes BytesPerRow() bytes, padded to a multiple
// of four.
#ifndef _BITMAP_H
#define _BITMAP_H

#include <GraphicsDefs.h>
#include <Rect.h>

class BBitmap {
public:
    // Pixels for `bounds` (inclusive: BRect(0, 0, 164, 59) is 165 x 60),
    // zero-filled. Check IsValid(): without memory, or for an invalid rect
    // or an unknown colour space, the bitmap holds no pixels.
    BBitmap(BRect bounds, color_space space, bool acceptsViews = false,
            bool needsContiguousMemory = false);
    ~BBitmap();

    BBitmap(const BBitmap&) = delete;
    BBitmap& operator=(const BBitmap&) = delete;

    status_t InitCheck() const;
    bool IsValid() const;

    // The bitmap's own rectangle, with its left-top at (0, 0).
    BRect Bounds() const;
    color_space ColorSpace() const;
    void* Bits() const;
    int32 BitsLength() const;
    int32 BytesPerRow() const;

private:
    BRect fBounds;
    color_space fSpace;
    int32 fBytesPerRow = 0;
    uint8* fBits = nullptr;
    int32 fLength = 0;
    status_t fStatus = B_NO_INIT;
};

#endif
