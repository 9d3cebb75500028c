// Breaking an alert's text into lines: at line feeds, between words, and
// inside a word too long for a line.
#include "interface/TextWrap.h"

#include <gtest/gtest.h>

namespace {

struct WrapCase {
    const char* name;
    const char* text;
    float width;  // in characters: each one measures 1
    std::vector<std::string> lines;
};

class TextWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextWrapTest, BreaksTheTextIntoLinesThatFit) {
    const WrapCase& c = GetParam();
    auto measure = [](const std::string& text) { return (float)text.size(); };
    EXPECT_EQ(kit::WrapText(c.text, c.width, measure), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextWrapTest,
    ::testing::Values(WrapCase{"Empty", "", 10, {}}, WrapCase{"Fits", "one two", 7, {"one two"}},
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
                               {"\xc3\xa9\xc3\xa9", "\xc3\xa9"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
