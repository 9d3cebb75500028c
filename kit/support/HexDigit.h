// One hexadecimal digit, as escapes and numbers in text write it.
#ifndef KIT_SUPPORT_HEX_DIGIT_H
#define KIT_SUPPORT_HEX_DIGIT_H

namespace kit {

// The value of `c` as a hexadecimal digit (either case), or -1.
constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace kit

#endif
