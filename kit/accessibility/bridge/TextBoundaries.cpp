#include "TextBoundaries.h"

#include <glib.h>

#include <vector>

namespace kit::bridge {

namespace {

bool IsWordCharacter(char32_t c) {
    return g_unichar_isalnum(c) || c == U'\'' || c == U'\u2019';
}

bool EndsSentence(char32_t c) {
    return c == U'.' || c == U'!' || c == U'?';
}

bool IsSpace(char32_t c) {
    return g_unichar_isspace(c);
}

// The positions where the unit begins (or ends, for the *End units),
// besides the text's start and end.
std::vector<int> Marks(const std::u32string& text, TextUnit unit) {
    std::vector<int> marks;
    const int length = (int)text.size();
    for (int i = 1; i < length; i++) {
        const char32_t before = text[i - 1];
        const char32_t at = text[i];
        bool mark = false;
        switch (unit) {
            case TextUnit::Character:
                mark = true;
                break;
            case TextUnit::WordStart:
                mark = IsWordCharacter(at) && !IsWordCharacter(before);
                break;
            case TextUnit::WordEnd:
                mark = IsWordCharacter(before) && !IsWordCharacter(at);
                break;
            case TextUnit::SentenceStart: {
                // The first non-space after a sentence's end and its spaces.
                if (IsSpace(at))
                    break;
                int j = i - 1;
                while (j > 0 && IsSpace(text[j]))
                    j--;
                mark = j < i - 1 && EndsSentence(text[j]);
                break;
            }
            case TextUnit::SentenceEnd:
                mark = EndsSentence(before) && IsSpace(at);
                break;
            case TextUnit::LineStart:
                mark = before == U'\n';
                break;
            case TextUnit::LineEnd:
                mark = at == U'\n';
                break;
        }
        if (mark)
            marks.push_back(i);
    }
    return marks;
}

}  // namespace

TextSpan SpanAt(const std::u32string& text, int offset, TextUnit unit) {
    const int length = (int)text.size();
    if (offset < 0 || offset >= length)
        return {offset < 0 ? 0 : length, offset < 0 ? 0 : length};
    TextSpan span{0, length};
    for (int mark : Marks(text, unit)) {
        if (mark <= offset)
            span.start = mark;
        else {
            span.end = mark;
            break;
        }
    }
    return span;
}

}  // namespace kit::bridge
