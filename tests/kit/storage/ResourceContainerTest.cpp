/*
 * Checks the binary form of a resource container: that Write and Read are inverses, that the
 * header and data alignment are as the format fixes them, and that Read refuses damaged bytes. The
 * damage test starts from one valid container, patches single fields of a copy at known offsets,
 * and expects B_BAD_DATA, an emptied result and a reason in words. Check applies the rules on
 * names and duplicates to a list of entries before any bytes exist, and its messages are compared
 * whole.
 */
#include "storage/ResourceContainer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

using kit::ResourceContainer;
using kit::ResourceEntry;
using kit::TypeCode;

// The entries differ in type, id and name, so the list is valid until a test makes two of them
// equal. The negative id covers the sign.
std::vector<ResourceEntry> TwoEntries() {
    ResourceEntry text{TypeCode("MIMS"), 1, "BEOS:APP_SIG", {'a', 'b', 'c', 0}};
    ResourceEntry word{TypeCode("APPF"), -5, "flags", {1, 2, 3, 4, 5}};
    return {text, word};
}

// Stores the lowest byte first, so 0x20 becomes 20 00 00 00. The four bytes at `at` must already
// exist.
void PutU32(std::vector<uint8>& bytes, size_t at, uint32 value) {
    for (int i = 0; i < 4; i++)
        bytes[at + size_t(i)] = uint8(value >> (8 * i));
}

// Offsets of the fields of entry record `i`.
size_t Record(size_t i) {
    // Within a record the type is at 0, the id at 4, the name's offset and length at 8 and 12, and
    // the data's offset and length at 16 and 20. The tests add these numbers to the result.
    return ResourceContainer::kHeaderSize + i * ResourceContainer::kEntrySize;
}

TEST(ResourceContainer, WrittenEntriesReadBackUnchanged) {
    const std::vector<ResourceEntry> entries = TwoEntries();
    std::vector<uint8> bytes = ResourceContainer::Write(entries);

    // The header as the format fixes it, little-endian.
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ(0, std::memcmp(bytes.data(), "KRSC\x01\x00\x00\x00\x02\x00\x00\x00", 12));
    // Two of the size field's four bytes are enough for a container this small.
    EXPECT_EQ(bytes.size(), size_t(bytes[12]) | size_t(bytes[13]) << 8);

    std::vector<ResourceEntry> read;
    ASSERT_EQ(B_OK, ResourceContainer::Read(bytes.data(), bytes.size(), &read));
    ASSERT_EQ(2u, read.size());
    for (size_t i = 0; i < 2; i++) {
        EXPECT_EQ(entries[i].type, read[i].type);
        EXPECT_EQ(entries[i].id, read[i].id);
        EXPECT_EQ(entries[i].name, read[i].name);
        EXPECT_EQ(entries[i].data, read[i].data);
    }
    // The first character lands in the highest byte: 'APPF' is 0x41505046.
    EXPECT_EQ(TypeCode("APPF"), uint32('A') << 24 | uint32('P') << 16 | uint32('P') << 8 | 'F');
}

TEST(ResourceContainer, EmptyContainerAndEmptyDataAreValid) {
    // Starts with one entry, so that an empty result shows Read replaced the old contents.
    std::vector<ResourceEntry> read{ResourceEntry{}};
    std::vector<uint8> none = ResourceContainer::Write({});
    EXPECT_EQ(ResourceContainer::kHeaderSize, none.size());
    EXPECT_EQ(B_OK, ResourceContainer::Read(none.data(), none.size(), &read));
    EXPECT_TRUE(read.empty());

    std::vector<uint8> bytes = ResourceContainer::Write({{TypeCode("TEST"), 0, "nothing", {}}});
    ASSERT_EQ(B_OK, ResourceContainer::Read(bytes.data(), bytes.size(), &read));
    ASSERT_EQ(1u, read.size());
    EXPECT_TRUE(read[0].data.empty());
}

TEST(ResourceContainer, DataBlocksStartAtMultiplesOfEight) {
    std::vector<ResourceEntry> entries = TwoEntries();
    entries[0].name = "odd";  // names of odd length push the data along
    std::vector<uint8> bytes = ResourceContainer::Write(entries);
    for (size_t i = 0; i < entries.size(); i++) {
        // The remainder by 8 depends on the lowest three bits alone, so the two upper bytes of the
        // offset can be left out.
        uint32 dataOffset = uint32(bytes[Record(i) + 16]) | uint32(bytes[Record(i) + 17]) << 8;
        EXPECT_EQ(0u, dataOffset % 8) << "entry " << i;
    }
}

struct BrokenCase {
    const char* what;
    std::function<void(std::vector<uint8>&)> breakIt;
};

// Every way of breaking a valid container that the reader must refuse,
// without reading outside the bytes it was given.
TEST(ResourceContainer, RejectsBrokenContainers) {
    const std::vector<uint8> valid = ResourceContainer::Write(TwoEntries());
    const BrokenCase cases[] = {
        {"empty", [](std::vector<uint8>& b) { b.clear(); }},
        {"shorter than the header", [](std::vector<uint8>& b) { b.resize(15); }},
        {"bad magic", [](std::vector<uint8>& b) { b[0] = 'X'; }},
        {"unknown version", [](std::vector<uint8>& b) { PutU32(b, 4, 2); }},
        {"truncated by one byte", [](std::vector<uint8>& b) { b.pop_back(); }},
        {"truncated to the header", [](std::vector<uint8>& b) { b.resize(16); }},
        {"bytes after the end", [](std::vector<uint8>& b) { b.push_back(0); }},
        {"declared size too small",
         [](std::vector<uint8>& b) { PutU32(b, 12, uint32(b.size() - 1)); }},
        {"huge count", [](std::vector<uint8>& b) { PutU32(b, 8, 0xffffffff); }},
        {"count one too many", [](std::vector<uint8>& b) { PutU32(b, 8, 3); }},
        {"data past the end",
         [](std::vector<uint8>& b) { PutU32(b, Record(1) + 16, uint32(b.size())); }},
        {"data length past the end",
         [](std::vector<uint8>& b) { PutU32(b, Record(1) + 20, 0x7fffffff); }},
        {"data range wrapping around 2^32",
         [](std::vector<uint8>& b) {
             // In 32 bits 0xfffffff0 + 0x20 wraps to 0x10, an end that looks well inside the
             // container. The reader has to compare without that overflow.
             PutU32(b, Record(0) + 16, 0xfffffff0);
             PutU32(b, Record(0) + 20, 0x20);
         }},
        {"name inside the entry table",
         [](std::vector<uint8>& b) { PutU32(b, Record(0) + 8, 20); }},
        {"name past the end",
         [](std::vector<uint8>& b) { PutU32(b, Record(0) + 12, uint32(b.size())); }},
        {"empty name", [](std::vector<uint8>& b) { PutU32(b, Record(1) + 12, 0); }},
        {"zero byte in a name",
         [](std::vector<uint8>& b) {
             // The low byte is the whole offset here, as the first name starts below 256. Adding 2
             // hits the 'O' of "BEOS:APP_SIG", so the zero falls inside the name, not at its end.
             uint32 nameOffset = b[Record(0) + 8];
             b[nameOffset + 2] = 0;
         }},
        {"two entries with one type and id",
         [](std::vector<uint8>& b) {
             // The first 8 bytes are type and id; the names still differ, so only the id rule is
             // broken.
             for (int i = 0; i < 8; i++)
                 b[Record(1) + size_t(i)] = b[Record(0) + size_t(i)];
         }},
        {"two entries with one type and name",
         [](std::vector<uint8>& b) {
             // Copies the type and the name's offset and length, so both records point at the same
             // name bytes. Bytes 4 to 7 are left out: the ids stay 1 and -5.
             for (int i : {0, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15})
                 b[Record(1) + size_t(i)] = b[Record(0) + size_t(i)];
         }},
    };
    for (const BrokenCase& broken : cases) {
        SCOPED_TRACE(broken.what);
        std::vector<uint8> bytes = valid;
        broken.breakIt(bytes);
        // A copy of exactly the broken size, so that AddressSanitizer sees
        // any read past its end.
        std::unique_ptr<uint8[]> exact = std::make_unique<uint8[]>(bytes.size());
        // In the empty case Read gets a non-null pointer with size 0.
        std::copy(bytes.begin(), bytes.end(), exact.get());
        std::vector<ResourceEntry> read{ResourceEntry{}};
        std::string why;
        EXPECT_EQ(B_BAD_DATA, ResourceContainer::Read(exact.get(), bytes.size(), &read, &why));
        EXPECT_TRUE(read.empty());
        EXPECT_FALSE(why.empty());
    }
}

// The steps build on each other: each one repairs the previous fault before the next is checked.
// Setting the id to 2 ends the id clash so that the equal name is reported, and clearing the name
// ends that clash in turn. The second entry keeps the type 'MIMS' throughout, which is why the
// last message names it.
TEST(ResourceContainer, CheckNamesTheBrokenRule) {
    std::vector<ResourceEntry> entries = TwoEntries();
    EXPECT_EQ("", ResourceContainer::Check(entries));
    entries[1].type = entries[0].type;
    entries[1].id = entries[0].id;
    EXPECT_EQ("duplicate id 1 of type 'MIMS'", ResourceContainer::Check(entries));
    entries[1].id = 2;
    entries[1].name = entries[0].name;
    EXPECT_EQ("duplicate name \"BEOS:APP_SIG\" of type 'MIMS'", ResourceContainer::Check(entries));
    entries[1].name = "";
    EXPECT_EQ("an entry of type 'MIMS' has no name", ResourceContainer::Check(entries));
}

}  // namespace
