// Fuzz target: resource containers, on their own and inside ELF files.
#include "storage/ElfSection.h"
#include "storage/ResourceContainer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<kit::ResourceEntry> entries;
    std::string why;
    if (kit::ResourceContainer::Read(data, size, &entries, &why) == B_OK) {
        // What was read must write back to the same bytes' worth of entries.
        std::vector<uint8> again = kit::ResourceContainer::Write(entries);
        std::vector<kit::ResourceEntry> reread;
        if (kit::ResourceContainer::Read(again.data(), again.size(), &reread) != B_OK ||
            reread.size() != entries.size())
            __builtin_trap();
    }

    // The same bytes as an executable that may carry a container.
    if (size >= 4 && memcmp(data,
                            "\x7f"
                            "ELF",
                            4) == 0) {
        int fd = memfd_create("fuzz-elf", MFD_CLOEXEC);
        if (fd < 0)
            return 0;
        if (write(fd, data, size) == static_cast<ssize_t>(size)) {
            std::string path = "/proc/self/fd/" + std::to_string(fd);
            std::vector<uint8> section;
            if (kit::ReadElfSection(path.c_str(), kit::ResourceContainer::kSectionName, &section) ==
                B_OK) {
                kit::ResourceContainer::Read(section.data(), section.size(), &entries);
            }
        }
        close(fd);
    }
    return 0;
}
