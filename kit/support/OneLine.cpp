/*
 * Makes text fit for one line, either by blanking control characters or by escaping them. The
 * title and one-line forms trim the ends and leave the blanking to WithoutControlCharacters, while
 * EscapedLine walks the bytes itself and uses SequenceLength to tell valid UTF-8 from stray bytes.
 */
#include "support/OneLine.h"

namespace kit {

namespace {

// The length of the valid UTF-8 sequence of more than one byte that starts
// at text[at], or 0.
size_t SequenceLength(const std::string& text, size_t at) {
    const unsigned char lead = text[at];
    size_t length = 0;
    // The bounds of the second byte, narrower after some leads: no overlong
    // forms, no surrogates, nothing past U+10FFFF.
    unsigned char low = 0x80, high = 0xbf;
    // Leads 0xc0 and 0xc1 are left out, as they could only begin overlong forms.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        low = lead == 0xe0 ? 0xa0 : low;
        high = lead == 0xed ? 0x9f : high;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : low;
        high = lead == 0xf4 ? 0x8f : high;
    } else {
        return 0;
    }
    // `at` lies inside the text, so the subtraction cannot wrap.
    if (text.size() - at < length)
        return 0;
    for (size_t i = 1; i < length; i++) {
        const unsigned char next = text[at + i];
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xbf))
            return 0;
    }
    return length;
}

}  // namespace

std::string WithoutControlCharacters(const std::string& text) {
    std::string shown = text;
    for (size_t i = 0; i < shown.size(); i++) {
        const unsigned char c = shown[i];
        if (c < 0x20 || c == 0x7f) {
            shown[i] = ' ';
        } else if (c == 0xc2 && i + 1 < shown.size() &&
                   static_cast<unsigned char>(shown[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(shown[i + 1]) <= 0x9f) {
            // Two bytes become one space, so the text gets shorter: "a", 0xc2 0x9b, "z" turns into
            // "a z". The loop then goes on after the space.
            shown.replace(i, 2, " ");
        }
    }
    return shown;
}

std::string TitleText(const std::string& text) {
    size_t end = text.size();
    for (;;) {
        // With nothing left, a space stands in for the last byte and ends the loop. Real spaces
        // end it too, so they stay. "Log\r\n" goes from 5 to 3.
        const unsigned char last = end >= 1 ? text[end - 1] : 0x20;
        if (last < 0x20 || last == 0x7f)
            end--;
        else if (last >= 0x80 && last <= 0x9f && end >= 2 &&
                 static_cast<unsigned char>(text[end - 2]) == 0xc2)
            end -= 2;
        else
            break;
    }
    // Blanking comes after the trimming; the other way round, control characters at the end would
    // already look like spaces.
    return WithoutControlCharacters(text.substr(0, end));
}

std::string OneLine(const std::string& text) {
    const std::string line = WithoutControlCharacters(text);
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

std::string EscapedLine(const std::string& text) {
    static const char kDigits[] = "0123456789abcdef";
    std::string line;
    line.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = text[i];
        // The number of bytes to copy unchanged, or 0 when this byte must be escaped.
        size_t plain = c >= 0x20 && c < 0x7f ? 1 : c >= 0x80 ? SequenceLength(text, i) : 0;
        // U+0080 to U+009F are control characters too (a terminal may take
        // U+009B for the start of an escape sequence).
        if (plain == 2 && c == 0xc2 && static_cast<unsigned char>(text[i + 1]) <= 0x9f)
            plain = 0;
        // Tested before `plain`, since a backslash is printable and would otherwise be copied as
        // it is.
        if (c == '\\') {
            line += "\\\\";
        } else if (c == '\n') {
            line += "\\n";
        } else if (plain == 0) {
            line += "\\x";
            line += kDigits[c >> 4];
            line += kDigits[c & 15];
        } else {
            line.append(text, i, plain);
            i += plain;
            continue;
        }
        // Moves on by one byte after an escape. U+009B thus comes out as \xc2\x9b: its second
        // byte, now alone, is no valid lead.
        i++;
    }
    return line;
}

}  // namespace kit
