// Reading one named section out of an ELF file, such as an executable's
// resource container.
#ifndef KIT_STORAGE_ELF_SECTION_H
#define KIT_STORAGE_ELF_SECTION_H

#include <SupportDefs.h>

#include <vector>

namespace kit {

// Reads the bytes of the section called `name` (".rsrc") from the little-endian
// ELF file (32 or 64 bits) at `path`. Returns B_OK; the negated errno when the
// file cannot be opened or read; B_NAME_NOT_FOUND when the file has no such
// section; B_BAD_DATA when it is no ELF file or a header points outside it.
// Never reads past the end of the file.
status_t ReadElfSection(const char* path, const char* name, std::vector<uint8>* out);

}  // namespace kit

#endif
