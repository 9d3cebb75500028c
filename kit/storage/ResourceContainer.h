// The resource container: every resource of an executable in one block of
// bytes, attached to the executable as its ELF section ".rsrc".
//
// Layout, all integers little-endian:
//
//   header, 16 bytes
//     0  magic     the four bytes "KRSC"
//     4  version   uint32, 1
//     8  count     uint32, the number of entries
//    12  size      uint32, the length of the whole container in bytes
//   entry table, count records of 24 bytes, right after the header
//     0  type        uint32, the four-character code as a number ('MIMS')
//     4  id          int32
//     8  nameOffset  uint32, from the start of the container
//    12  nameLength  uint32, without a terminating zero
//    16  dataOffset  uint32, from the start of the container
//    20  dataLength  uint32
//   names and data, in any order after the table (the writer puts each data
//   block at an offset that is a multiple of 8)
//
// A reader accepts a container only when: it has at least the header, the
// magic and version match, size equals the number of bytes it was given, the
// table fits in size, every name and data block lies between the end of the
// table and size, no name is empty or holds a zero byte, and no two entries
// share a type and id or a type and name.
#ifndef KIT_STORAGE_RESOURCE_CONTAINER_H
#define KIT_STORAGE_RESOURCE_CONTAINER_H

#include "storage/ResourceEntry.h"

#include <SupportDefs.h>

#include <string>
#include <vector>

namespace kit {

class ResourceContainer {
public:
    static constexpr uint32 kVersion = 1;
    static constexpr size_t kHeaderSize = 16;
    static constexpr size_t kEntrySize = 24;
    // The ELF section that carries the container.
    static constexpr const char* kSectionName = ".rsrc";

    // Fills `entries` from the container bytes. Returns B_OK, or B_BAD_DATA
    // for a container that breaks any rule above; `entries` is then empty and
    // `why`, when given, says which rule in a few words.
    static status_t Read(const uint8* bytes, size_t size, std::vector<ResourceEntry>* entries,
                         std::string* why = nullptr);

    // The container bytes for `entries`. The entries must pass the same
    // rules as on reading (asserted), and the whole must fit in 4 GiB.
    static std::vector<uint8> Write(const std::vector<ResourceEntry>& entries);

    // Returns the first rule that `entries` break ("duplicate id 1 of type
    // 'MIMS'", ...), or an empty text when they can be written.
    static std::string Check(const std::vector<ResourceEntry>& entries);
};

}  // namespace kit

#endif
