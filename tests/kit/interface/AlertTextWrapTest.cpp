// Breaking an alert's text into lines: at line feeds, between words, and
// inside a word too long for a line; and, past the most lines, leaving out
// the middle ones.
#include "interface/TextWrap.h"

#include <gtest/gtest.h>

namespace {

struct WrapCase {
    const char* name;
    const char* text;
    float width;  // in characters: each one measures 1
    std::vector<std::string> lines;
    // Without a value there is no limit, so most cases test the breaking alone.
    size_t maxLines = SIZE_MAX;
};

class TextWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextWrapTest, BreaksTheTextIntoLinesThatFit) {
    const WrapCase& c = GetParam();
    // Measures bytes: a character of two bytes counts as 2, so a width of 4 holds two of them.
    auto measure = [](const std::string& text) { return (float)text.size(); };
    EXPECT_EQ(kit::WrapText(c.text, c.width, measure, c.maxLines), c.lines);
}

// The marker takes one of the allowed lines and the end gets the odd one of the rest. Of seven
// lines with at most 5, four remain: two from the start and two from the end. With at most 4,
// three remain: one and two. The path breaks into seven pieces, and with at most 6 it keeps two
// and three, so the reason after the colon survives.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextWrapTest,
    ::testing::Values(
        WrapCase{"Empty", "", 10, {}}, WrapCase{"Fits", "one two", 7, {"one two"}},
        WrapCase{"BetweenWords", "one two three", 8, {"one two", "three"}},
        WrapCase{"BlanksAtTheBreakGo", "one   two", 4, {"one", "two"}},
        WrapCase{"BlanksInsideALineStay", "a  b", 4, {"a  b"}},
        WrapCase{"LineFeedsAndBlankLines", "a\n\nb c", 10, {"a", "", "b c"}},
        WrapCase{"AFinalLineFeedAddsNoLine", "a\nb\n", 10, {"a", "b"}},
        WrapCase{"TwoFinalLineFeedsAddOne", "a\n\n", 10, {"a", ""}},
        WrapCase{"ALongWordIsBroken", "abcdefgh ij", 3, {"abc", "def", "gh", "ij"}},
        WrapCase{"UTF8CharactersStayWhole",
                 "\xc3\xa9\xc3\xa9\xc3\xa9",
                 4,
                 {"\xc3\xa9\xc3\xa9", "\xc3\xa9"}},
        WrapCase{"BytesThatAreNotUTF8StayInPlace", "ab\xff\xfe cd", 3, {"ab\xff", "\xfe", "cd"}},
        WrapCase{"AsManyLinesAsAllowedStay", "1\n2\n3", 10, {"1", "2", "3"}, 3},
        WrapCase{"PastTheMostLinesTheMiddleGoes",
                 "1\n2\n3\n4\n5\n6\n7",
                 10,
                 {"1", "2", "\xe2\x80\xa6", "6", "7"},
                 5},
        WrapCase{
            "TheEndKeepsTheOddLine", "1\n2\n3\n4\n5\n6\n7", 10, {"1", "\xe2\x80\xa6", "6", "7"}, 4},
        WrapCase{"ALongPathKeepsItsStartAndItsReason",
                 "/aaaa/bbbb/cccc/dddd/eeee: gone",
                 5,
                 {"/aaaa", "/bbbb", "\xe2\x80\xa6", "/eeee", ":", "gone"},
                 6}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
