// The resources of the built program, read back through the lister as a
// person or the platform would see them.
#include "Listing.h"

#include <Bitmap.h>

#include "tools/Cmap8Image.h"
#include "translation/JpegDecoder.h"

#include "ChildProcess.h"
#include "ProgramUnderTest.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

const e2e::milliseconds kWait(60000);

// A file that cannot be opened gives an empty string, not a failure.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Runs a program to its end and gives its standard output; fails the test
// when it does not exit 0.
std::string Output(const kit::test::TempFolder& folder, const std::vector<std::string>& argv) {
    // The exit code is checked with EXPECT because gtest's ASSERT macros return without a value,
    // which a function returning a string does not allow. The output is therefore returned even
    // after a failed run.
    e2e::LaunchOptions options;
    options.argv = argv;
    options.stdoutPath = folder / "stdout";
    options.stderrPath = folder / "stderr";
    EXPECT_EQ(0, e2e::RunProgram(options, kWait)) << argv[0] << ": " << ReadFile(folder / "stderr");
    return ReadFile(folder / "stdout");
}

// The resources of the program under test: the built one, or an installed copy.
std::vector<ListedResource> ListMoravel(
    const std::string& path = e2e::ProgramUnderTest(MORAVEL_BINARY)) {
    // Holds just the captured output, and goes away once the listing is parsed.
    kit::test::TempFolder folder;
    return ParseListing(Output(folder, {RESLIST, path}));
}

// Two version records: the application's 1.0.0 final, then the system's, zero.
std::vector<uint8_t> ExpectedVersion() {
    // Each record takes 340 of the 680 bytes. The second one is left as the zero fill made it.
    std::vector<uint8_t> record(680, 0);
    const uint32_t words[] = {1, 0, 0, 5, 0};
    for (int i = 0; i < 5; i++) {
        // Writes each word low byte first, whatever the byte order of the host: the 5 in words[3]
        // lands in byte 12, with zeros in 13 to 15.
        for (int b = 0; b < 4; b++)
            record[size_t(i * 4 + b)] = uint8_t(words[i] >> (8 * b));
    }
    const char shortText[] = "VESA Mode Setting Program";
    // The text starts at 20, right after the five words of four bytes. Its terminator is not
    // copied, since the fill already supplies zeros.
    std::memcpy(&record[20], shortText, sizeof(shortText) - 1);
    return record;
}

// Computes the expected icon from the source PNG, one colour index for each pixel, so a redrawn
// picture needs no new numbers in this test.
std::vector<uint8_t> Icon(const std::string& png, int size) {
    std::vector<uint8> pixels;
    std::string error;
    EXPECT_EQ(B_OK, kit::LoadPngAsCmap8(png, size, size, &pixels, &error)) << error;
    return std::vector<uint8_t>(pixels.begin(), pixels.end());
}

TEST(MoravelResources, EveryEntryByteForByte) {
    const std::vector<ListedResource> entries = ListMoravel();
    const std::string images = std::string(SOURCE_DIR) + "/resources/images/";
    // The order counts: entries are compared by position, and the tests below take the icons at 4
    // and 5 and the logo at 6. The lengths 26 and 35 include the NUL that ends each MIME string.
    const struct {
        const char* type;
        int32_t id;
        const char* name;
        std::vector<uint8_t> bytes;
    } expected[] = {
        {"MIMS", 1, "BEOS:APP_SIG", Bytes(std::string("application/x-vnd.Moravel\0", 26))},
        {"MIMS", 2, "BEOS:TYPE", Bytes(std::string("application/x-vnd.Be-elfexecutable\0", 35))},
        {"APPF", 1, "BEOS:APP_FLAGS", {0, 0, 0, 0}},
        {"APPV", 1, "BEOS:APP_VERSION", ExpectedVersion()},
        {"ICON", 101, "BEOS:L:STD_ICON", Icon(images + "icon-32.png", 32)},
        {"MICN", 101, "BEOS:M:STD_ICON", Icon(images + "icon-16.png", 16)},
        {"bits", 667, "on", Bytes(ReadFile(images + "on.jpg"))},
    };
    // Must stop the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(std::size(expected), entries.size());
    for (size_t i = 0; i < entries.size(); i++) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(expected[i].type, entries[i].type);
        EXPECT_EQ(expected[i].id, entries[i].id);
        EXPECT_EQ(expected[i].name, entries[i].name);
        // The size is what the head line states and the bytes are what the content lines gave, so
        // this catches a listing that disagrees with itself.
        EXPECT_EQ(entries[i].size, entries[i].bytes.size());
        EXPECT_EQ(expected[i].bytes, entries[i].bytes);
    }
}

TEST(MoravelResources, IconsAreCmap8PicturesWithTransparentCorners) {
    const std::vector<ListedResource> entries = ListMoravel();
    ASSERT_EQ(7u, entries.size());
    for (const ListedResource& icon : {entries[4], entries[5]}) {
        SCOPED_TRACE(icon.name);
        const size_t side = icon.type == "ICON" ? 32 : 16;
        ASSERT_EQ(side * side, icon.bytes.size());
        EXPECT_EQ(icon.type == "ICON" ? 1024u : 256u, icon.bytes.size());
        // The monitor stands on a transparent background.
        EXPECT_EQ(B_TRANSPARENT_MAGIC_CMAP8, icon.bytes.front());
        // The last pixel of the first row, the top right corner: index 31 in the large icon and 15
        // in the small one.
        EXPECT_EQ(B_TRANSPARENT_MAGIC_CMAP8, icon.bytes[side - 1]);
        size_t opaque = 0;
        for (uint8_t index : icon.bytes)
            opaque += index != B_TRANSPARENT_MAGIC_CMAP8;
        // Guards against a picture that is mostly background: at least 513 of 1024 pixels, or 129
        // of 256, must be drawn.
        EXPECT_GT(opaque, icon.bytes.size() / 2);
    }
}

TEST(MoravelResources, LogoIsA165By60JfifThatDecodes) {
    const std::vector<ListedResource> entries = ListMoravel();
    ASSERT_EQ(7u, entries.size());
    const std::vector<uint8_t>& logo = entries[6].bytes;
    // Covers the fixed offsets read below, which reach up to byte 10.
    ASSERT_GT(logo.size(), 11u);
    // Start of image, then the JFIF application segment.
    EXPECT_EQ((std::vector<uint8_t>{0xff, 0xd8, 0xff, 0xe0}),
              std::vector<uint8_t>(logo.begin(), logo.begin() + 4));
    // Bytes 4 and 5 hold the segment's length, so its identifier starts at 6. Comparing five bytes
    // includes the NUL that ends it.
    EXPECT_EQ(0, std::memcmp(&logo[6], "JFIF\0", 5));
    std::unique_ptr<BBitmap> bitmap(kit::DecodeJpeg(logo.data(), logo.size()));
    ASSERT_NE(nullptr, bitmap);
    EXPECT_EQ(BRect(0, 0, 164, 59), bitmap->Bounds());
}

off_t FileSize(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

// The resources travel with the file: through a copy and every strip level,
// Debian's among them. This one strips the build's own, unstripped program.
TEST(MoravelResources, SurviveCopyingAndStrip) {
    // Kept in memory so that each round starts from the unstripped program. Stripping the previous
    // round's result again could leave nothing to remove, and the size check would fail.
    const std::string original = ReadFile(MORAVEL_BINARY);
    kit::test::TempFolder folder;
    const std::string listing = Output(folder, {RESLIST, MORAVEL_BINARY});
    // Two empty listings would compare equal, so the reference must hold something.
    ASSERT_FALSE(listing.empty());
    // Taken by value, because the path of the copy is appended to the command.
    for (std::vector<std::string> strip :
         {std::vector<std::string>{},
          {STRIP_PROGRAM},
          {STRIP_PROGRAM, "--strip-all"},
          {STRIP_PROGRAM, "--strip-unneeded"},
          // What Debian's dh_strip does to a program.
          {STRIP_PROGRAM, "--remove-section=.comment", "--remove-section=.note"}}) {
        SCOPED_TRACE(strip.empty() ? "copied" : strip.back());
        const std::string copy = folder / "Moravel";
        // The temporary stream is closed at the end of this statement, so the whole file is
        // written before chmod and strip touch it. Truncating drops what the round before left.
        std::ofstream(copy, std::ios::binary | std::ios::trunc) << original;
        // A file created through a stream has no execute permission; an installed program does.
        ASSERT_EQ(0, chmod(copy.c_str(), 0755));
        if (!strip.empty()) {
            strip.push_back(copy);
            // Called for its check that strip exits 0; the text it returns is not needed. Strip
            // changes the named file in place.
            Output(folder, strip);
            EXPECT_LT(FileSize(copy), off_t(original.size())) << "nothing was stripped";
        }
        // Compares the printed text as a whole, so types, ids, names, sizes and bytes must all
        // match the untouched program's.
        EXPECT_EQ(listing, Output(folder, {RESLIST, copy}));
    }
}

}  // namespace
