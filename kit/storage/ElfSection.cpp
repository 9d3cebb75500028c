#include "storage/ElfSection.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace kit {

namespace {

// The file, read only at bounds-checked offsets.
class BoundedFile {
public:
    explicit BoundedFile(int fd) : fFd(fd) {}
    ~BoundedFile() { close(fFd); }

    status_t Init() {
        struct stat st;
        if (fstat(fFd, &st) != 0)
            return B_FROM_POSIX_ERROR(errno);
        if (!S_ISREG(st.st_mode))
            return B_BAD_DATA;
        fSize = uint64(st.st_size);
        return B_OK;
    }

    bool Contains(uint64 offset, uint64 length) const {
        return offset <= fSize && length <= fSize - offset;
    }

    // Reads exactly `length` bytes at `offset`; B_BAD_DATA when they do not
    // lie inside the file.
    status_t Read(uint64 offset, void* buffer, uint64 length) const {
        if (!Contains(offset, length))
            return B_BAD_DATA;
        uint8* out = static_cast<uint8*>(buffer);
        while (length > 0) {
            ssize_t got = pread(fFd, out, length, off_t(offset));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return B_FROM_POSIX_ERROR(errno);
            if (got == 0)
                return B_BAD_DATA;  // the file shrank under us
            out += got;
            offset += uint64(got);
            length -= uint64(got);
        }
        return B_OK;
    }

private:
    int fFd;
    uint64 fSize = 0;
};

template <typename Ehdr, typename Shdr>
status_t FindSection(const BoundedFile& file, const char* name, std::vector<uint8>* out) {
    Ehdr header;
    status_t status = file.Read(0, &header, sizeof(header));
    if (status != B_OK)
        return status;
    if (header.e_shoff == 0)
        return B_NAME_NOT_FOUND;  // no section table at all
    if (header.e_shentsize != sizeof(Shdr))
        return B_BAD_DATA;

    // Files with very many sections keep the real count and string table
    // index in the first section header.
    uint64 count = header.e_shnum;
    uint64 namesIndex = header.e_shstrndx;
    if (count == 0 || namesIndex == SHN_XINDEX) {
        Shdr first;
        if ((status = file.Read(header.e_shoff, &first, sizeof(first))) != B_OK)
            return status;
        if (count == 0)
            count = first.sh_size;
        if (namesIndex == SHN_XINDEX)
            namesIndex = first.sh_link;
    }
    if (namesIndex >= count || count > UINT64_MAX / sizeof(Shdr) ||
        !file.Contains(header.e_shoff, count * sizeof(Shdr)))
        return B_BAD_DATA;

    // The whole table in one read: a program looks its resources up as it
    // starts.
    std::vector<Shdr> sections(count);
    if ((status = file.Read(header.e_shoff, sections.data(), count * sizeof(Shdr))) != B_OK)
        return status;
    const Shdr& namesSection = sections[namesIndex];
    if (namesSection.sh_type != SHT_STRTAB)
        return B_BAD_DATA;
    if (!file.Contains(namesSection.sh_offset, namesSection.sh_size))
        return B_BAD_DATA;
    std::vector<char> names(namesSection.sh_size);
    if ((status = file.Read(namesSection.sh_offset, names.data(), names.size())) != B_OK)
        return status;

    const size_t nameLength = strlen(name);
    for (const Shdr& section : sections) {
        // The name must end with its zero byte inside the string table.
        if (section.sh_name >= names.size() || names.size() - section.sh_name <= nameLength)
            continue;
        if (memcmp(names.data() + section.sh_name, name, nameLength + 1) != 0)
            continue;
        if (section.sh_type == SHT_NOBITS)
            return B_BAD_DATA;
        // Checked before allocating, so that a corrupt size cannot ask for
        // more memory than the file holds.
        if (!file.Contains(section.sh_offset, section.sh_size))
            return B_BAD_DATA;
        std::vector<uint8> bytes(section.sh_size);
        if ((status = file.Read(section.sh_offset, bytes.data(), bytes.size())) != B_OK)
            return status;
        *out = std::move(bytes);
        return B_OK;
    }
    return B_NAME_NOT_FOUND;
}

}  // namespace

status_t ReadElfSection(const char* path, const char* name, std::vector<uint8>* out) {
    out->clear();
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return B_FROM_POSIX_ERROR(errno);
    BoundedFile file(fd);
    status_t status = file.Init();
    if (status != B_OK)
        return status;

    unsigned char ident[EI_NIDENT];
    if (file.Read(0, ident, sizeof(ident)) != B_OK || memcmp(ident, ELFMAG, SELFMAG) != 0)
        return B_BAD_DATA;
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "reads headers in host order");
    if (ident[EI_DATA] != ELFDATA2LSB)
        return B_BAD_DATA;
    switch (ident[EI_CLASS]) {
        case ELFCLASS64:
            return FindSection<Elf64_Ehdr, Elf64_Shdr>(file, name, out);
        case ELFCLASS32:
            return FindSection<Elf32_Ehdr, Elf32_Shdr>(file, name, out);
        default:
            return B_BAD_DATA;
    }
}

}  // namespace kit
