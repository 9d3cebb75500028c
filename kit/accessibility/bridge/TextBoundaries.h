// Where a character, word, sentence or line of a text begins and ends, as
// assistive technology asks to read a text piece by piece.
#ifndef KIT_ACCESSIBILITY_BRIDGE_TEXT_BOUNDARIES_H
#define KIT_ACCESSIBILITY_BRIDGE_TEXT_BOUNDARIES_H

#include <string>

namespace kit::bridge {

enum class TextUnit {
    Character,
    WordStart,
    WordEnd,
    SentenceStart,
    SentenceEnd,
    LineStart,
    LineEnd
};

struct TextSpan {
    int start;
    int end;  // one past the last character
};

// The piece of `text` (characters, not bytes) around `offset`. A piece that
// counts from starts (WordStart: a word and the spaces after it) runs from
// the last start at or before the offset to the next start; one that counts
// from ends (WordEnd: the spaces before a word and the word) from the last
// end at or before the offset to the next end. Lines are the text's own,
// cut at its line breaks. An offset outside the text gives an empty span.
TextSpan SpanAt(const std::u32string& text, int offset, TextUnit unit);

}  // namespace kit::bridge

#endif
