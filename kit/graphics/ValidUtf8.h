// Text as Cairo and FreeType will take it. They stop at the first byte that
// is not UTF-8 (Cairo even refuses everything drawn after it), so every
// string the kit draws or measures passes through here first.
#ifndef KIT_GRAPHICS_VALID_UTF8_H
#define KIT_GRAPHICS_VALID_UTF8_H

#include <cstddef>
#include <string>

namespace kit {

// The first `length` bytes of `text`, up to a NUL, as valid UTF-8: each
// broken sequence (a stray byte, a cut or overlong sequence, a surrogate, a
// code point past U+10FFFF) becomes one U+FFFD, and the text after it stays.
std::string ValidUtf8(const char* text, size_t length);

}  // namespace kit

#endif
