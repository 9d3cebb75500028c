/*
 * Feeds hand-built entries to kit::ListResources and compares the whole output as one string, so
 * any change in quoting, spacing or hex column width fails here. With the flag false, an entry's
 * bytes decide whether it is shown as a quoted line or as hex rows; with it true, even the text
 * entry comes out as hex.
 */
#include "tools/ResourceLister.h"

#include <gtest/gtest.h>

namespace {

using kit::ResourceEntry;
using kit::TypeCode;

std::vector<uint8> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(ResourceLister, PrintsTextAsQuotedLineAndTheRestAsHex) {
    std::vector<uint8> counting;
    for (int i = 0; i < 18; i++)
        counting.push_back(uint8(0x41 + i));
    // Unprintable and past the first 16 bytes: the second row, at offset 0010, holds 51 and 01,
    // shown as Q and a dot.
    counting[17] = 0x01;
    // The explicit lengths keep NULs that a plain literal would end at. One trailing NUL still
    // counts as text; two, or zeros alone, give hex.
    const std::vector<ResourceEntry> entries = {
        {TypeCode("MIMS"), 1, "BEOS:APP_SIG", Bytes(std::string("a/b\0", 4))},
        {TypeCode("TEXT"), -3, "q\"uote", Bytes("tab\there\n\\")},
        {TypeCode("APPF"), 1, "flags", Bytes(std::string("\0\0\0\0", 4))},
        {TypeCode("BIN "), 2, "long", counting},
        {TypeCode("NUL2"), 3, "two zeros", Bytes(std::string("ab\0\0", 4))},
    };
    EXPECT_EQ(
        "'MIMS' 1 \"BEOS:APP_SIG\" 4 bytes\n"
        "    \"a/b\\0\"\n"
        "'TEXT' -3 \"q\\\"uote\" 10 bytes\n"
        "    \"tab\\there\\n\\\\\"\n"
        "'APPF' 1 \"flags\" 4 bytes\n"
        "    0000  00 00 00 00                                      |....|\n"
        "'BIN ' 2 \"long\" 18 bytes\n"
        "    0000  41 42 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f 50  |ABCDEFGHIJKLMNOP|\n"
        "    0010  51 01                                            |Q.|\n"
        "'NUL2' 3 \"two zeros\" 4 bytes\n"
        "    0000  61 62 00 00                                      |ab..|\n",
        kit::ListResources(entries, false));

    EXPECT_EQ(
        "'MIMS' 1 \"BEOS:APP_SIG\" 4 bytes\n"
        "    0000  61 2f 62 00                                      |a/b.|\n",
        kit::ListResources({entries[0]}, true));
}

}  // namespace
