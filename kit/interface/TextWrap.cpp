#include "interface/TextWrap.h"

#include <algorithm>

namespace kit {

const char* const kElidedLines = "\xe2\x80\xa6";  // U+2026, the ellipsis

namespace {

// The length of the UTF-8 character that starts at `text[index]`.
size_t CharLength(const std::string& text, size_t index) {
    size_t length = 1;
    while (index + length < text.size() && (text[index + length] & 0xc0) == 0x80)
        length++;
    return length;
}

// Breaks one paragraph (no line feeds) into lines.
void WrapParagraph(const std::string& paragraph, float width,
                   const std::function<float(const std::string&)>& measure,
                   std::vector<std::string>* lines) {
    std::string line;
    size_t index = 0;
    while (index < paragraph.size()) {
        // The next word and the blanks before it.
        size_t wordStart = paragraph.find_first_not_of(' ', index);
        if (wordStart == std::string::npos)
            break;
        size_t wordEnd = paragraph.find(' ', wordStart);
        if (wordEnd == std::string::npos)
            wordEnd = paragraph.size();
        std::string blanks = paragraph.substr(index, wordStart - index);
        std::string word = paragraph.substr(wordStart, wordEnd - wordStart);
        index = wordEnd;

        if (measure(line + blanks + word) <= width) {
            line += blanks + word;
            continue;
        }
        if (!line.empty()) {
            lines->push_back(line);
            line.clear();
        }
        // A word too wide for a line of its own goes character by character.
        for (size_t at = 0; at < word.size();) {
            size_t length = CharLength(word, at);
            std::string longer = line + word.substr(at, length);
            if (!line.empty() && measure(longer) > width) {
                lines->push_back(line);
                line.clear();
                continue;
            }
            line = longer;
            at += length;
        }
    }
    lines->push_back(line);
}

// Keeps the first and the last lines, the end getting the odd one, and puts
// the ellipsis line between them.
void ElideMiddle(std::vector<std::string>* lines, size_t maxLines) {
    maxLines = std::max<size_t>(maxLines, 1);
    if (lines->size() <= maxLines)
        return;
    const size_t head = (maxLines - 1) / 2;
    const size_t tail = maxLines - 1 - head;
    lines->erase(lines->begin() + head, lines->end() - tail);
    lines->insert(lines->begin() + head, kElidedLines);
}

}  // namespace

std::vector<std::string> WrapText(const std::string& text, float width,
                                  const std::function<float(const std::string&)>& measure,
                                  size_t maxLines) {
    std::vector<std::string> lines;
    if (text.empty())
        return lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (end == text.size() && start == end && start > 0)
            break;  // after a final line feed
        WrapParagraph(text.substr(start, end - start), width, measure, &lines);
        start = end + 1;
    }
    ElideMiddle(&lines, maxLines);
    return lines;
}

}  // namespace kit
