// A message read piece by piece, as a screen reader's review commands read
// it: each unit's piece at an offset, by characters (not bytes).
#include "TextBoundaries.h"

#include <gtest/gtest.h>

namespace {

using kit::bridge::SpanAt;
using kit::bridge::TextSpan;
using kit::bridge::TextUnit;

// Two sentences over two lines, and a character of two bytes in UTF-8.
const std::u32string kText = U"Moravel V.1.1\nA no-fuss caf\u00e9. Done!";
//                              0         1           2          3
//                              0123456789012 3456789012345678901234567

std::u32string Piece(const TextSpan& span) {
    return kText.substr(span.start, span.end - span.start);
}

TEST(TextBoundariesTest, EachUnitsPieceAroundAnOffset) {
    const struct {
        TextUnit unit;
        int offset;
        std::u32string piece;
    } cases[] = {
        {TextUnit::Character, 27, U"\u00e9"},
        {TextUnit::WordStart, 0, U"Moravel "},
        {TextUnit::WordStart, 7, U"Moravel "},  // the space after a word is its
        {TextUnit::WordStart, 25, U"caf\u00e9. "},
        {TextUnit::WordStart, 34, U"Done!"},
        {TextUnit::WordEnd, 2, U"Moravel"},
        {TextUnit::WordEnd, 7, U" V"},  // the space before a word is its
        {TextUnit::WordEnd, 28, U". Done"},
        {TextUnit::SentenceStart, 3, U"Moravel V.1.1\nA no-fuss caf\u00e9. "},
        {TextUnit::SentenceStart, 31, U"Done!"},
        {TextUnit::SentenceEnd, 3, U"Moravel V.1.1\nA no-fuss caf\u00e9."},
        {TextUnit::SentenceEnd, 29, U" Done!"},
        {TextUnit::LineStart, 5, U"Moravel V.1.1\n"},
        {TextUnit::LineStart, 14, U"A no-fuss caf\u00e9. Done!"},
        {TextUnit::LineEnd, 5, U"Moravel V.1.1"},
        {TextUnit::LineEnd, 20, U"\nA no-fuss caf\u00e9. Done!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("unit " + std::to_string((int)c.unit) + " at " + std::to_string(c.offset));
        const TextSpan span = SpanAt(kText, c.offset, c.unit);
        EXPECT_EQ(Piece(span), c.piece);
        EXPECT_LE(span.start, c.offset);
        EXPECT_GT(span.end, c.offset);
    }
}

TEST(TextBoundariesTest, NothingOutsideTheText) {
    for (TextUnit unit : {TextUnit::Character, TextUnit::WordStart, TextUnit::LineEnd}) {
        for (int offset : {-1, (int)kText.size(), (int)kText.size() + 5}) {
            const TextSpan span = SpanAt(kText, offset, unit);
            EXPECT_EQ(span.start, span.end) << offset;
        }
        EXPECT_EQ(SpanAt(U"", 0, unit).end, 0);
    }
}

}  // namespace
