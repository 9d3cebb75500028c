#include "graphics/ValidUtf8.h"

namespace kit {

namespace {

const char kReplacement[] = "\xef\xbf\xbd";  // U+FFFD

// How many bytes follow a lead byte, and the range the first of them must be
// in (which rules out overlong forms, surrogates and code points past
// U+10FFFF); the rest are 0x80 to 0xbf. Zero for a byte that leads nothing.
struct Lead {
    int following;
    unsigned char low;
    unsigned char high;
};

Lead LeadOf(unsigned char byte) {
    if (byte >= 0xc2 && byte <= 0xdf)
        return {1, 0x80, 0xbf};
    if (byte == 0xe0)
        return {2, 0xa0, 0xbf};
    if (byte == 0xed)
        return {2, 0x80, 0x9f};
    if (byte >= 0xe1 && byte <= 0xef)
        return {2, 0x80, 0xbf};
    if (byte == 0xf0)
        return {3, 0x90, 0xbf};
    if (byte >= 0xf1 && byte <= 0xf3)
        return {3, 0x80, 0xbf};
    if (byte == 0xf4)
        return {3, 0x80, 0x8f};
    return {0, 0, 0};
}

}  // namespace

std::string ValidUtf8(const char* text, size_t length) {
    std::string valid;
    if (text == nullptr)
        return valid;
    valid.reserve(length);
    size_t at = 0;
    while (at < length && text[at] != '\0') {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            valid += text[at++];
            continue;
        }
        const Lead lead = LeadOf(byte);
        // The longest start of a sequence that is right so far: all of it
        // when whole, else it stands for one replacement character.
        size_t end = at + 1;
        for (int i = 0; i < lead.following && end < length; i++, end++) {
            const auto next = static_cast<unsigned char>(text[end]);
            const unsigned char low = i == 0 ? lead.low : 0x80;
            const unsigned char high = i == 0 ? lead.high : 0xbf;
            if (next < low || next > high)
                break;
        }
        if (lead.following > 0 && end - at == size_t(lead.following) + 1)
            valid.append(text + at, end - at);
        else
            valid += kReplacement;
        at = end;
    }
    return valid;
}

}  // namespace kit
