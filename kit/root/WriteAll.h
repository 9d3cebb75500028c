// Writing a whole buffer to a descriptor.
#ifndef KIT_ROOT_WRITE_ALL_H
#define KIT_ROOT_WRITE_ALL_H

#include <cstddef>

namespace kit {

// Writes all `size` bytes, going on after short writes and interruptions.
// Returns 0, or the errno of the write that failed.
int WriteAll(int fd, const void* data, size_t size);

}  // namespace kit

#endif
