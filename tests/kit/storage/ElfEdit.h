// Finding headers in a 64-bit ELF file held in memory, to damage them on
// purpose; and reading and writing such files whole.
#ifndef TESTS_KIT_STORAGE_ELF_EDIT_H
#define TESTS_KIT_STORAGE_ELF_EDIT_H

#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// An unreadable file gives an empty vector, not a test failure, so a caller that needs content has
// to check the size.
inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // ASSERT_TRUE leaves only this function; the caller runs on.
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

// The reference points into the vector, which must hold at least 64 bytes; a resize can invalidate
// it.
inline Elf64_Ehdr& Header(std::vector<uint8_t>& elf) {
    return *reinterpret_cast<Elf64_Ehdr*>(elf.data());
}

// e_shoff counts bytes, index counts 64-byte headers: index 3 lies at e_shoff + 192. Nothing is
// checked, so look a section up before damaging e_shoff.
inline Elf64_Shdr& Section(std::vector<uint8_t>& elf, size_t index) {
    return reinterpret_cast<Elf64_Shdr*>(elf.data() + Header(elf).e_shoff)[index];
}

// The index of the resource section.
inline size_t ResourceSection(std::vector<uint8_t>& elf) {
    Elf64_Ehdr& header = Header(elf);
    // Each sh_name is a byte offset into this table of zero-terminated names.
    const char* names =
        reinterpret_cast<const char*>(elf.data() + Section(elf, header.e_shstrndx).sh_offset);
    for (size_t i = 0; i < header.e_shnum; i++) {
        if (std::strcmp(names + Section(elf, i).sh_name, ".rsrc") == 0)
            return i;
    }
    ADD_FAILURE() << "no .rsrc section";
    return 0;
}

#endif
