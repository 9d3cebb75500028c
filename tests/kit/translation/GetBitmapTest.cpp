#include <Bitmap.h>
#include <Resources.h>
#include <TranslationUtils.h>

#include "storage/AppResources.h"
#include "storage/ResourceEntry.h"
#include "translation/JpegDecoder.h"

#include <gtest/gtest.h>

#include <cstdio>  // jpeglib.h needs FILE

#include <jpeglib.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// The pixel at (x, y) of a B_RGB32 bitmap as 0xAARRGGBB.
uint32 Pixel(const BBitmap& bitmap, int x, int y) {
    const uint8* p = static_cast<const uint8*>(bitmap.Bits()) + y * bitmap.BytesPerRow() + x * 4;
    return uint32(p[3]) << 24 | uint32(p[2]) << 16 | uint32(p[1]) << 8 | p[0];
}

// The images of fixture.rdef, attached to this executable.
TEST(GetBitmap, DecodesTheLogoByName) {
    std::unique_ptr<BBitmap> logo(BTranslationUtils::GetBitmap("on"));
    ASSERT_NE(nullptr, logo);
    ASSERT_TRUE(logo->IsValid());
    EXPECT_EQ(BRect(0, 0, 164, 59), logo->Bounds());
    EXPECT_EQ(B_RGB32, logo->ColorSpace());
    EXPECT_EQ(165 * 4, logo->BytesPerRow());

    // Opaque everywhere, a white corner, and the monitor's blue screen
    // (blue well above red: the bytes are in B, G, R, A order).
    for (int y = 0; y < 60; y++) {
        for (int x = 0; x < 165; x++)
            ASSERT_EQ(0xffu, Pixel(*logo, x, y) >> 24) << x << ", " << y;
    }
    const uint32 corner = Pixel(*logo, 0, 0);
    EXPECT_GE(corner & 0xff, 0xf0u);
    EXPECT_GE((corner >> 8) & 0xff, 0xf0u);
    EXPECT_GE((corner >> 16) & 0xff, 0xf0u);
    const uint32 screen = Pixel(*logo, 33, 27);
    EXPECT_GT(int(screen & 0xff), int((screen >> 16) & 0xff) + 60) << std::hex << screen;
}

TEST(GetBitmap, GivesNullForMissingOrUndecodableImages) {
    for (const char* name : {"absent", "On", "truncated", "text", "other type", ""}) {
        SCOPED_TRACE(name);
        std::unique_ptr<BBitmap> bitmap(BTranslationUtils::GetBitmap(name, nullptr));
        EXPECT_EQ(nullptr, bitmap);
    }
    EXPECT_EQ(nullptr, BTranslationUtils::GetBitmap(nullptr));
}

// The logo's bytes, to damage in memory.
std::vector<uint8> LogoBytes() {
    size_t size = 0;
    const void* data = kit::AppResources()->LoadResource(kit::TypeCode("bits"), "on", &size);
    EXPECT_NE(nullptr, data);
    const uint8* bytes = static_cast<const uint8*>(data);
    return std::vector<uint8>(bytes, bytes + size);
}

// The offset of the first marker `code` (0xffCC) in a JPEG file.
size_t FindMarker(const std::vector<uint8>& jpeg, uint8 code) {
    for (size_t i = 0; i + 1 < jpeg.size(); i++) {
        if (jpeg[i] == 0xff && jpeg[i + 1] == code)
            return i;
    }
    ADD_FAILURE() << "no marker " << int(code);
    return 0;
}

// Damage that libjpeg reports as an error or as a warning about corrupt
// data: either way there is no bitmap, and the process neither exits nor
// prints.
TEST(DecodeJpeg, GivesNullForDamagedImages) {
    const struct {
        const char* what;
        std::function<void(std::vector<uint8>&)> damage;
    } cases[] = {
        {"empty", [](std::vector<uint8>& j) { j.clear(); }},
        {"only the start marker", [](std::vector<uint8>& j) { j.resize(3); }},
        {"cut in the headers", [](std::vector<uint8>& j) { j.resize(FindMarker(j, 0xda)); }},
        {"cut in the image data", [](std::vector<uint8>& j) { j.resize(j.size() / 2); }},
        {"zero width",
         [](std::vector<uint8>& j) {
             const size_t frame = FindMarker(j, 0xc0);
             j[frame + 7] = 0;
             j[frame + 8] = 0;
         }},
        {"unknown component count", [](std::vector<uint8>& j) { j[FindMarker(j, 0xc0) + 9] = 2; }},
        {"end marker inside the data",
         [](std::vector<uint8>& j) {
             const size_t middle = FindMarker(j, 0xda) + (j.size() - FindMarker(j, 0xda)) / 2;
             j[middle] = 0xff;
             j[middle + 1] = 0xd9;
         }},
        {"Huffman tables removed",
         [](std::vector<uint8>& j) {
             const size_t table = FindMarker(j, 0xc4);
             j[table + 1] = 0xfe;  // now a comment, which libjpeg skips
         }},
    };
    const std::vector<uint8> valid = LogoBytes();
    std::unique_ptr<BBitmap> whole(kit::DecodeJpeg(valid.data(), valid.size()));
    ASSERT_NE(nullptr, whole);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8> jpeg = valid;
        c.damage(jpeg);
        std::unique_ptr<BBitmap> bitmap(kit::DecodeJpeg(jpeg.data(), jpeg.size()));
        EXPECT_EQ(nullptr, bitmap);
    }
    EXPECT_EQ(nullptr, kit::DecodeJpeg(nullptr, 10));
}

// A valid grey JPEG of width x height, all one shade.
std::vector<uint8> GreyJpeg(uint32 width, uint32 height) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(width, 0x80);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8> bytes(out, out + outSize);
    free(out);
    return bytes;
}

// A header of a few bytes can claim 65535 x 65535 pixels; the decoder takes
// images up to its limit and no larger, before it allocates anything.
TEST(DecodeJpeg, TakesImagesUpToItsLimitOnly) {
    ASSERT_EQ(kit::kMaxJpegPixels, uint64(4096) * 4096);
    const std::vector<uint8> atLimit = GreyJpeg(4096, 4096);
    std::unique_ptr<BBitmap> bitmap(kit::DecodeJpeg(atLimit.data(), atLimit.size()));
    ASSERT_NE(nullptr, bitmap);
    EXPECT_EQ(BRect(0, 0, 4095, 4095), bitmap->Bounds());
    bitmap.reset();

    const std::vector<uint8> oneRowMore = GreyJpeg(4096, 4097);
    EXPECT_EQ(nullptr, kit::DecodeJpeg(oneRowMore.data(), oneRowMore.size()));
}

}  // namespace
