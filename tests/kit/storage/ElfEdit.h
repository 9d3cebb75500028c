// Finding headers in a 64-bit ELF file held in memory, to damage them on purpose.
#ifndef TESTS_KIT_STORAGE_ELF_EDIT_H
#define TESTS_KIT_STORAGE_ELF_EDIT_H

#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

inline Elf64_Ehdr& Header(std::vector<uint8_t>& elf) {
    return *reinterpret_cast<Elf64_Ehdr*>(elf.data());
}

inline Elf64_Shdr& Section(std::vector<uint8_t>& elf, size_t index) {
    return reinterpret_cast<Elf64_Shdr*>(elf.data() + Header(elf).e_shoff)[index];
}

// The index of the resource section.
inline size_t ResourceSection(std::vector<uint8_t>& elf) {
    Elf64_Ehdr& header = Header(elf);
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
