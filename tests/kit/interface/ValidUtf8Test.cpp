// Text made fit for Cairo: valid UTF-8 passes unchanged, each broken
// sequence becomes one replacement character, and what follows it stays.
#include "graphics/ValidUtf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs byte strings through kit::ValidUtf8() and compares the results with the expected text byte
// for byte. One parameterised test goes over a table, whose entries also name the test instances;
// a second test covers the length argument and a null pointer.
struct Utf8Case {
    const char* name;
    std::string bytes;
    std::string valid;
};

#define FFFD "\xef\xbf\xbd"

class ValidUtf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(ValidUtf8Test, ReplacesEachBrokenSequenceAndKeepsTheRest) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(kit::ValidUtf8(c.bytes.data(), c.bytes.size()), c.valid);
}

// The number of replacements depends on where a sequence breaks. E2 82 begins a valid character,
// so the cut pair gives one; after ED no A0 may follow, so ED A0 80 gives three. Strings with a
// NUL inside pass their length, as a bare literal would end there.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValidUtf8Test,
    ::testing::Values(Utf8Case{"AsciiStays", "/boot/home", "/boot/home"},
                      Utf8Case{"EveryLengthStays",
                               "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf",
                               "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf"},
                      Utf8Case{"AByteThatLeadsNothing", "/a\xff/b", "/a" FFFD "/b"},
                      Utf8Case{"AStrayContinuationByte", "a\x80\x80z", "a" FFFD FFFD "z"},
                      Utf8Case{"ACutSequenceIsOneCharacter", "a\xe2\x82z", "a" FFFD "z"},
                      Utf8Case{"ACutSequenceAtTheEnd", "a\xf0\x9f\x98", "a" FFFD},
                      Utf8Case{"AnOverlongForm", "\xc0\xaf\xe0\x80\xaf", FFFD FFFD FFFD FFFD FFFD},
                      Utf8Case{"ASurrogate", "\xed\xa0\x80x", FFFD FFFD FFFD "x"},
                      Utf8Case{"PastTheLastCodePoint", "\xf4\x90\x80\x80", FFFD FFFD FFFD FFFD},
                      Utf8Case{"ANulEndsTheText", std::string("ab\0cd", 5), "ab"},
                      Utf8Case{"ANulInsideASequence", std::string("a\xe2\0b", 4), "a" FFFD}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ValidUtf8, TakesOnlyTheGivenLength) {
    // Four bytes end just after C3, which leaves a cut sequence.
    EXPECT_EQ(kit::ValidUtf8("abc\xc3\xa9", 4), "abc" FFFD);
    EXPECT_EQ(kit::ValidUtf8("abc", 0), "");
    EXPECT_EQ(kit::ValidUtf8(nullptr, 3), "");
}

}  // namespace
