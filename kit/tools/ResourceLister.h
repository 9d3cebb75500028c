// Prints resource entries for people and for tests.
//
// Each entry takes a head line and then its content:
//
//   'MIMS' 1 "BEOS:APP_SIG" 26 bytes
//       "application/x-vnd.Example\0"
//   'APPF' 1 "BEOS:APP_FLAGS" 4 bytes
//       0000  00 00 00 00                                       |....|
//
// Content that is printable text (tabs and line feeds allowed), perhaps ended
// by one zero byte, prints as one quoted line with the escapes \\ \" \n \t
// \0; anything else prints as hex, 16 bytes a line after the offset. Names
// print with the same escapes.
#ifndef KIT_TOOLS_RESOURCE_LISTER_H
#define KIT_TOOLS_RESOURCE_LISTER_H

#include "storage/ResourceEntry.h"

#include <string>
#include <vector>

namespace kit {

// The listing of `entries` in their order; `hexOnly` prints all content as hex.
std::string ListResources(const std::vector<ResourceEntry>& entries, bool hexOnly);

}  // namespace kit

#endif
