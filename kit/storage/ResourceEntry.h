// One resource: a typed, numbered and named block of bytes.
#ifndef KIT_STORAGE_RESOURCE_ENTRY_H
#define KIT_STORAGE_RESOURCE_ENTRY_H

#include <SupportDefs.h>

#include <string>
#include <vector>

namespace kit {

struct ResourceEntry {
    type_code type = 0;  // a four-character code such as 'MIMS'
    int32 id = 0;
    std::string name;  // holds no zero byte
    std::vector<uint8> data;
};

// The type code of four characters, as the platform's multi-character
// constants give it: TypeCode("MIMS") == 'MIMS'.
constexpr type_code TypeCode(const char (&code)[5]) {
    return (type_code(uint8(code[0])) << 24) | (type_code(uint8(code[1])) << 16) |
           (type_code(uint8(code[2])) << 8) | type_code(uint8(code[3]));
}

// "'MIMS'" for printing; bytes outside printable ASCII come out as '?'.
std::string TypeCodeString(type_code type);

}  // namespace kit

#endif
