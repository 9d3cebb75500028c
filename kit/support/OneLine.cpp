#include "support/OneLine.h"

namespace kit {

std::string WithoutControlCharacters(const std::string& text) {
    std::string shown = text;
    for (size_t i = 0; i < shown.size(); i++) {
        const unsigned char c = shown[i];
        if (c < 0x20 || c == 0x7f) {
            shown[i] = ' ';
        } else if (c == 0xc2 && i + 1 < shown.size() &&
                   static_cast<unsigned char>(shown[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(shown[i + 1]) <= 0x9f) {
            shown.replace(i, 2, " ");
        }
    }
    return shown;
}

std::string OneLine(const std::string& text) {
    const std::string line = WithoutControlCharacters(text);
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

}  // namespace kit
