/*
 * Checks what the BBitmap constructor sets up, as its getters report it. A valid request gives
 * zeroed pixels in rows padded to four bytes, with the bounds moved to the origin; an invalid one
 * leaves an object that tells its error through InitCheck and has no pixels.
 */
#include <Bitmap.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Layout {
    color_space space;
    BRect bounds;
    int32 bytesPerRow;
    int32 length;
};

TEST(Bitmap, RowsArePaddedToFourBytes) {
    // Bounds are inclusive, so the width is right + 1: 17 CMAP8 pixels pad from 17 to 20 bytes,
    // and 5 RGB24 pixels from 15 to 16.
    const Layout layouts[] = {
        {B_RGB32, BRect(0, 0, 164, 59), 660, 660 * 60},
        {B_CMAP8, BRect(0, 0, 31, 31), 32, 1024},
        {B_CMAP8, BRect(0, 0, 16, 1), 20, 40},
        {B_RGB24, BRect(0, 0, 4, 0), 16, 16},
        {B_GRAY8, BRect(0, 0, 0, 0), 4, 4},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.space);
        BBitmap bitmap(layout.bounds, layout.space);
        ASSERT_TRUE(bitmap.IsValid());
        EXPECT_EQ(B_OK, bitmap.InitCheck());
        EXPECT_EQ(layout.space, bitmap.ColorSpace());
        EXPECT_EQ(layout.bounds, bitmap.Bounds());
        EXPECT_EQ(layout.bytesPerRow, bitmap.BytesPerRow());
        EXPECT_EQ(layout.length, bitmap.BitsLength());
        const uint8* bits = static_cast<const uint8*>(bitmap.Bits());
        ASSERT_NE(nullptr, bits);
        EXPECT_TRUE(std::all_of(bits, bits + bitmap.BitsLength(), [](uint8 b) { return b == 0; }));
    }
}

TEST(Bitmap, BoundsStartAtTheOrigin) {
    // Columns 10 to 19 make 10 pixels of four bytes, and rows 20 to 24 make 5.
    BBitmap bitmap(BRect(10, 20, 19, 24), B_RGB32);
    EXPECT_EQ(BRect(0, 0, 9, 4), bitmap.Bounds());
    EXPECT_EQ(40, bitmap.BytesPerRow());
}

TEST(Bitmap, InvalidRequestsHoldNoPixels) {
    // The largest case asks for 100000 x 100000 pixels of four bytes, 40 billion bytes, more than
    // a 32-bit length can express.
    const struct {
        const char* what;
        BRect bounds;
        color_space space;
        status_t status;
    } cases[] = {
        {"invalid rect", BRect(), B_RGB32, B_BAD_VALUE},
        {"no colour space", BRect(0, 0, 9, 9), B_NO_COLOR_SPACE, B_BAD_VALUE},
        {"larger than memory can hold", BRect(0, 0, 99999, 99999), B_RGB32, B_NO_MEMORY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BBitmap bitmap(c.bounds, c.space);
        EXPECT_FALSE(bitmap.IsValid());
        EXPECT_EQ(c.status, bitmap.InitCheck());
        EXPECT_EQ(nullptr, bitmap.Bits());
        EXPECT_EQ(0, bitmap.BitsLength());
    }
}

}  // namespace
