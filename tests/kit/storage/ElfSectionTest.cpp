/*
 * Checks that kit::ReadElfSection finds a section by name in a real ELF file and fails with the
 * right status when it cannot. The test program itself is the sample: two tests read it in place,
 * and the damage test loads its bytes once, edits a fresh copy for each case with the ElfEdit.h
 * helpers, writes that to a temporary folder and reads it from there. After a failure the output
 * vector must be empty, whatever it held before.
 */
#include "storage/ElfSection.h"
#include "storage/ResourceContainer.h"

#include "ElfEdit.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// This test's own executable: a real ELF file that carries resources.
std::vector<uint8_t> OwnExecutable() {
    return ReadBytes("/proc/self/exe");
}

TEST(ElfSection, ReadsTheAttachedContainer) {
    std::vector<uint8> container;
    ASSERT_EQ(B_OK, kit::ReadElfSection("/proc/self/exe", ".rsrc", &container));
    std::vector<kit::ResourceEntry> entries;
    EXPECT_EQ(B_OK, kit::ResourceContainer::Read(container.data(), container.size(), &entries));
    // The 4 follows the resources attached to the executable and changes when they do.
    EXPECT_EQ(4u, entries.size());
}

TEST(ElfSection, MissingFileAndSectionAreDistinctErrors) {
    kit::test::TempFolder folder;
    // Filled beforehand, so that the check for emptiness shows the failed call cleared it.
    std::vector<uint8> out{1, 2, 3};
    EXPECT_EQ(B_ENTRY_NOT_FOUND, kit::ReadElfSection((folder / "absent").c_str(), ".rsrc", &out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(B_NAME_NOT_FOUND, kit::ReadElfSection("/proc/self/exe", ".no-such", &out));
    // A name that only starts like the one asked for does not match.
    EXPECT_EQ(B_NAME_NOT_FOUND, kit::ReadElfSection("/proc/self/exe", ".rsr", &out));
}

struct BrokenCase {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> breakIt;
    status_t expected;
};

// Damaged copies of this executable: every header that points outside the
// file gives B_BAD_DATA without allocating or reading beyond it.
TEST(ElfSection, RejectsDamagedFiles) {
    // The offset near 2^64 is 2^64 - 17: adding one 64-byte header wraps to 47, which a plain
    // comparison of the sum with the file size would accept. In the last two cases there is no
    // section whose name can be matched, hence B_NAME_NOT_FOUND rather than B_BAD_DATA.
    const BrokenCase cases[] = {
        {"empty file", [](std::vector<uint8_t>& e) { e.clear(); }, B_BAD_DATA},
        {"not ELF", [](std::vector<uint8_t>& e) { e[1] = 'X'; }, B_BAD_DATA},
        {"big-endian", [](std::vector<uint8_t>& e) { e[EI_DATA] = ELFDATA2MSB; }, B_BAD_DATA},
        {"unknown class", [](std::vector<uint8_t>& e) { e[EI_CLASS] = 7; }, B_BAD_DATA},
        {"cut inside the ELF header", [](std::vector<uint8_t>& e) { e.resize(40); }, B_BAD_DATA},
        {"cut before the section table",
         [](std::vector<uint8_t>& e) { e.resize(Header(e).e_shoff + 10); }, B_BAD_DATA},
        {"section table past the end",
         [](std::vector<uint8_t>& e) { Header(e).e_shoff = e.size() - 8; }, B_BAD_DATA},
        {"section table offset near 2^64",
         [](std::vector<uint8_t>& e) { Header(e).e_shoff = ~uint64_t(0) - 16; }, B_BAD_DATA},
        {"odd section header size", [](std::vector<uint8_t>& e) { Header(e).e_shentsize = 32; },
         B_BAD_DATA},
        {"name table index out of range",
         [](std::vector<uint8_t>& e) { Header(e).e_shstrndx = Header(e).e_shnum; }, B_BAD_DATA},
        {"name table past the end",
         [](std::vector<uint8_t>& e) { Section(e, Header(e).e_shstrndx).sh_size = e.size(); },
         B_BAD_DATA},
        {"resource data past the end",
         [](std::vector<uint8_t>& e) { Section(e, ResourceSection(e)).sh_offset = e.size() - 4; },
         B_BAD_DATA},
        {"resource size of 2^62",
         [](std::vector<uint8_t>& e) {
             // The offset plus 2^62 does not wrap, so this catches a reader that allocates before
             // comparing the size with the file.
             Section(e, ResourceSection(e)).sh_size = uint64_t(1) << 62;
         },
         B_BAD_DATA},
        {"resource section without bytes",
         [](std::vector<uint8_t>& e) { Section(e, ResourceSection(e)).sh_type = SHT_NOBITS; },
         B_BAD_DATA},
        {"section name offset past the name table",
         [](std::vector<uint8_t>& e) { Section(e, ResourceSection(e)).sh_name = 0x7fffffff; },
         B_NAME_NOT_FOUND},
        {"no section table", [](std::vector<uint8_t>& e) { Header(e).e_shoff = 0; },
         B_NAME_NOT_FOUND},
    };
    kit::test::TempFolder folder;
    const std::vector<uint8_t> valid = OwnExecutable();
    // ReadBytes gives an empty vector on failure, and the edits index the header without a check.
    ASSERT_GT(valid.size(), sizeof(Elf64_Ehdr));
    for (const BrokenCase& broken : cases) {
        SCOPED_TRACE(broken.what);
        std::vector<uint8_t> elf = valid;
        broken.breakIt(elf);
        const std::string path = folder / "broken";
        // The cases can share one path because WriteBytes truncates what the previous case left.
        WriteBytes(path, elf);
        std::vector<uint8> out{1};
        EXPECT_EQ(broken.expected, kit::ReadElfSection(path.c_str(), ".rsrc", &out));
        EXPECT_TRUE(out.empty());
    }
}

}  // namespace
