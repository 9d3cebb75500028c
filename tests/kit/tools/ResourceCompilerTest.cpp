/*
 * Compiles short resource definitions held in the tests and compares the resulting entries byte
 * for byte, or the error message word for word. Compile takes the source, the file name to use in
 * messages and the folder against which file contents are resolved; CompileFile reads the
 * definitions from disk. Results are then fetched through Entries, Inputs and Error on the same
 * compiler object. A failed compile must leave no entries, even when earlier ones in the source
 * were good.
 */
#include "tools/ResourceCompiler.h"

#include "storage/ResourceContainer.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using kit::ResourceCompiler;
using kit::TypeCode;

// Takes the string's full length, zeros included. Expected values with a zero inside therefore
// build the string with an explicit length.
std::vector<uint8> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(ResourceCompiler, EncodesEachKindOfContent) {
    ResourceCompiler compiler;
    // In the raw literal the escapes reach the compiler undecoded, so the test covers its own
    // decoding of \t, \0 and \x7f. The C++ compiler decodes those in the expected strings.
    ASSERT_TRUE(compiler.Compile(R"(
        # a comment, then entries over several lines
        'MIMS' 1 "BEOS:APP_SIG" string "a/b"
        'APPF' -2 "flags" int32 0 int32 -1 int32 0x12345678   # trailing comment
        'TEXT' 0x10 "esc\"aped" string "tab\t\\ quote\" nul\0 hex\x7f\n"
        'JOIN' 3 "join"
            string "x"
            int32 4294967295
        )",
                                 "test.rdef", "."))
        << compiler.Error();
    const auto& entries = compiler.Entries();
    ASSERT_EQ(4u, entries.size());

    EXPECT_EQ(TypeCode("MIMS"), entries[0].type);
    EXPECT_EQ(1, entries[0].id);
    EXPECT_EQ("BEOS:APP_SIG", entries[0].name);
    // A string content gets a closing zero: three characters make 4 bytes.
    EXPECT_EQ(Bytes(std::string("a/b\0", 4)), entries[0].data);

    EXPECT_EQ(-2, entries[1].id);
    // Three int32 values make 12 bytes, lowest byte first: 0x12345678 becomes 78 56 34 12.
    EXPECT_EQ(Bytes(std::string("\0\0\0\0\xff\xff\xff\xff\x78\x56\x34\x12", 12)), entries[1].data);

    EXPECT_EQ(16, entries[2].id);
    EXPECT_EQ("esc\"aped", entries[2].name);
    // The zero written as \0 does not end the text: 23 bytes of text, that one included, plus the
    // closing zero make 24.
    EXPECT_EQ(Bytes(std::string("tab\t\\ quote\" nul\0 hex\x7f\n\0", 24)), entries[2].data);

    // Contents follow each other without padding, so the number starts at byte 2. 4294967295 is
    // stored with the same bits as -1.
    EXPECT_EQ(Bytes(std::string("x\0\xff\xff\xff\xff", 6)), entries[3].data);
}

TEST(ResourceCompiler, VersionRecordIs340BytesZeroFilled) {
    ResourceCompiler compiler;
    ASSERT_TRUE(
        compiler.Compile(R"('APPV' 1 "v" version 1 2 3 5 7 "short" "long text")", "v.rdef", "."))
        << compiler.Error();
    const std::vector<uint8>& data = compiler.Entries().at(0).data;
    ASSERT_EQ(340u, data.size());
    // The record has five 4-byte words at 0 to 19, the short text from 20 and the long text from
    // 84. That leaves 64 bytes for the short text and 256 for the long one, 340 in total. The
    // numbers are below 256, so setting the lowest byte of each word is enough.
    std::vector<uint8> expected(340, 0);
    const uint32 words[] = {1, 2, 3, 5, 7};
    for (int i = 0; i < 5; i++)
        expected[size_t(i) * 4] = uint8(words[i]);
    std::memcpy(&expected[20], "short", 5);
    std::memcpy(&expected[84], "long text", 9);
    EXPECT_EQ(expected, data);
}

TEST(ResourceCompiler, ReadsFilesBesideTheDefinitions) {
    kit::test::TempFolder temp;
    const std::filesystem::path& folder = temp.Path();
    std::filesystem::create_directories(folder / "sub");
    // The unnamed stream is destroyed at the end of the statement, which closes the file before
    // the compiler reads it.
    std::ofstream(folder / "sub" / "blob.bin", std::ios::binary) << std::string("\x01\x00\x02", 3);
    std::ofstream(folder / "defs.rdef") << "'bits' 7 \"blob\" file \"sub/blob.bin\"\n";

    ResourceCompiler compiler;
    const bool ok = compiler.CompileFile((folder / "defs.rdef").string());
    ASSERT_TRUE(ok) << compiler.Error();
    EXPECT_EQ(Bytes(std::string("\x01\x00\x02", 3)), compiler.Entries().at(0).data);
    // Inputs lists the file the content came from, and not the definitions file itself.
    ASSERT_EQ(1u, compiler.Inputs().size());
    EXPECT_EQ((folder / "sub/blob.bin").string(), compiler.Inputs()[0]);
}

struct ErrorCase {
    const char* source;
    const char* error;  // the whole message, file and line first
};

TEST(ResourceCompiler, ErrorsNameFileAndLine) {
    const ErrorCase cases[] = {
        {"'MIMS' 1 \"a\" string \"x\"\n\n'MIM' 2 \"b\" string \"y\"",
         "bad.rdef:3: a type is four characters in single quotes, such as 'MIMS'"},
        {"\n'MIMS' x \"a\" string \"x\"", "bad.rdef:2: expected the id"},
        {"'MIMS' 4294967296 \"a\" string \"x\"",
         "bad.rdef:1: 4294967296 is out of range for the id (-2147483648 to 2147483647)"},
        {"'MIMS' 1 a string \"x\"", "bad.rdef:1: expected a name in double quotes"},
        {"'MIMS' 1 \"\" string \"x\"", "bad.rdef:1: the name is empty"},
        {"'MIMS' 1 \"a\\0b\" string \"x\"", "bad.rdef:1: the name holds a zero byte"},
        {"'MIMS' 1 \"a\"\n'MIMS' 2 \"b\" string \"y\"",
         "bad.rdef:2: expected content (string, int32, version, file or cmap8) for \"a\""},
        {"'MIMS' 1 \"a\"",
         "bad.rdef:1: expected content (string, int32, version, file or cmap8) "
         "for \"a\" before the end of the file"},
        {"'MIMS' 1 \"a\"\n  strin \"x\"",
         "bad.rdef:2: unknown content 'strin' (expected string, int32, version, file or cmap8)"},
        {"'MIMS' 1 \"a\" string \"unterminated\n\"", "bad.rdef:1: text without its closing quote"},
        {"'MIMS' 1 \"a\" string \"\\q\"", "bad.rdef:1: unknown escape \\q"},
        {"'MIMS' 1 \"a\" string \"\\x4\"", "bad.rdef:1: \\x needs two hex digits"},
        {"'APPF' 1 \"a\"\n int32\n 4294967296",
         "bad.rdef:3: 4294967296 is out of range for an int32 value (-2147483648 to "
         "4294967295)"},
        {"'APPF' 1 \"a\" int32 12ab", "bad.rdef:1: bad number '12ab'"},
        {"'APPF' 1 \"a\" int32 99999999999999999999999",
         "bad.rdef:1: number 99999999999999999999999 is too large"},
        {"'APPV' 1 \"v\" version 1 0 0 5 \"short\" \"\"",
         "bad.rdef:1: expected the internal version"},
        {"'APPV' 1 \"v\" version 1 0 0 5 0\n "
         "\"0123456789012345678901234567890123456789012345678901234567890123\" \"\"",
         "bad.rdef:2: the short version text is longer than 63 bytes"},
        {"'bits' 1 \"a\" file \"no-such-file\"",
         "bad.rdef:1: cannot read ./no-such-file: No such file or directory"},
        {"'MIMS' 1 \"a\" string \"x\"\n'MIMS' 1 \"b\" string \"y\"",
         "bad.rdef:2: duplicate id 1 of type 'MIMS'"},
        {"'MIMS' 1 \"a\" string \"x\"\n\n'MIMS' 2 \"a\" string \"y\"",
         "bad.rdef:3: duplicate name \"a\" of type 'MIMS'"},
        {"'MIMS' 1 \"a\" string \"x\" ;", "bad.rdef:1: unexpected character ';'"},
        {"42", "bad.rdef:1: expected a type such as 'MIMS' to start an entry"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.source);
        // A new compiler for each case, so that no message or entry carries over from the one
        // before.
        ResourceCompiler compiler;
        EXPECT_FALSE(compiler.Compile(c.source, "bad.rdef", "."));
        EXPECT_EQ(c.error, compiler.Error());
        // In the duplicate cases the first entry is valid by itself, and it must still not be
        // kept.
        EXPECT_TRUE(compiler.Entries().empty());
    }
}

// A source with nothing but comments and blank lines is a success, not an error.
TEST(ResourceCompiler, EmptyDefinitionsGiveNoEntries) {
    ResourceCompiler compiler;
    EXPECT_TRUE(compiler.Compile("# nothing here\n\n", "empty.rdef", "."));
    EXPECT_TRUE(compiler.Entries().empty());
}

}  // namespace
