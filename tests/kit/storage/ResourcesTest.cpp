/*
 * Checks BResources as an application sees it: lookup by type with an id or a name, listing by
 * index, and the state after SetTo fails. The lookup and listing tests go through
 * kit::AppResources() and expect the fixture entries attached to the executable, so their literals
 * must change together with that fixture. The failure test works on a copy of the executable,
 * which it loads, damages and loads again into the same object.
 */
#include <Resources.h>

#include "storage/AppResources.h"
#include "storage/ResourceEntry.h"

#include "ElfEdit.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using kit::TypeCode;

const type_code kTest = TypeCode("TEST");
const type_code kOther = TypeCode("OTHR");

// The resource's bytes as a string, "<none>" when it is absent.
template <typename Key>
std::string Load(BResources* resources, type_code type, Key key) {
    // The type of Key, a number or a string, picks the LoadResource overload. No fixture entry is
    // 99 bytes long, so a size left unset would not pass for a right one.
    size_t size = 99;
    const void* data = resources->LoadResource(type, key, &size);
    return data == nullptr ? "<none>" : std::string(static_cast<const char*>(data), size);
}

// The entries of fixture.rdef, attached to this executable.
TEST(Resources, LooksUpByTypeAndIdAndByTypeAndName) {
    BResources* resources = kit::AppResources();
    ASSERT_EQ(B_OK, resources->InitCheck());

    // The explicit length keeps the final zero, which is part of the resource; a plain literal
    // would stop before it.
    EXPECT_EQ(std::string("one\0", 4), Load(resources, kTest, 1));
    EXPECT_EQ(std::string("one\0", 4), Load(resources, kTest, "first"));
    // Same id and name under another type is another resource.
    EXPECT_EQ(std::string("same id and name, other type\0", 29), Load(resources, kOther, 1));
    EXPECT_EQ(std::string("same id and name, other type\0", 29), Load(resources, kOther, "first"));
    EXPECT_EQ(std::string("tab\there\0", 9), Load(resources, kTest, "negative id"));
    // These are 0x01020304 and -1 as 32-bit words, lowest byte first.
    EXPECT_EQ(std::string("\x04\x03\x02\x01\xff\xff\xff\xff", 8), Load(resources, kTest, 2));

    EXPECT_TRUE(resources->HasResource(kTest, -7));
    EXPECT_TRUE(resources->HasResource(kTest, "second"));
}

TEST(Resources, UnknownResourcesAreAbsent) {
    BResources* resources = kit::AppResources();
    size_t size = 99;
    EXPECT_EQ(nullptr, resources->LoadResource(kTest, 3, &size));
    // A failed lookup sets the size to 0 and does not leave the 99.
    EXPECT_EQ(0u, size);
    // Names match whole and with case: neither "First" nor the prefix "firs" finds "first". A null
    // name counts as absent.
    EXPECT_EQ(nullptr, resources->LoadResource(kTest, "First", &size));
    EXPECT_EQ(nullptr, resources->LoadResource(kTest, "firs", &size));
    EXPECT_EQ(nullptr, resources->LoadResource(kTest, static_cast<const char*>(nullptr), &size));
    EXPECT_EQ(nullptr, resources->LoadResource(TypeCode("test"), 1, &size));
    // Id 2 and "second" exist under kTest alone, so a lookup that ignored the type would find
    // them.
    EXPECT_FALSE(resources->HasResource(kOther, 2));
    EXPECT_FALSE(resources->HasResource(kOther, "second"));
}

TEST(Resources, ListsEntriesInOrder) {
    BResources* resources = kit::AppResources();
    // The order is that of the container, not sorted by id: -7 comes after 2.
    const struct {
        type_code type;
        int32 id;
        const char* name;
        size_t length;
    } expected[] = {
        {kTest, 1, "first", 4},
        {kTest, 2, "second", 8},
        {kTest, -7, "negative id", 9},
        {kOther, 1, "first", 29},
    };
    int32 index = 0;
    for (const auto& entry : expected) {
        type_code type = 0;
        int32 id = 0;
        const char* name = nullptr;
        size_t length = 0;
        ASSERT_TRUE(resources->GetResourceInfo(index++, &type, &id, &name, &length));
        EXPECT_EQ(entry.type, type);
        EXPECT_EQ(entry.id, id);
        EXPECT_STREQ(entry.name, name);
        EXPECT_EQ(entry.length, length);
    }
    // index is now 4, the first position past the end.
    EXPECT_FALSE(resources->GetResourceInfo(index, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(resources->GetResourceInfo(-1, nullptr, nullptr, nullptr, nullptr));
}

// A damaged or missing container leaves the object empty with an error.
TEST(Resources, FailedSetToHoldsNoResources) {
    kit::test::TempFolder folder;
    std::vector<uint8_t> exe = ReadBytes("/proc/self/exe");
    const std::string copy = folder / "copy";
    WriteBytes(copy, exe);
    BResources resources(copy.c_str());
    ASSERT_EQ(B_OK, resources.InitCheck());
    // Shows that the object held resources, so their absence later is the work of the failed
    // SetTo.
    ASSERT_TRUE(resources.HasResource(kTest, 1));

    // Break the container's magic.
    exe[Section(exe, ResourceSection(exe)).sh_offset] = 'X';
    WriteBytes(copy, exe);
    EXPECT_EQ(B_BAD_DATA, resources.SetTo(copy.c_str()));
    EXPECT_EQ(B_BAD_DATA, resources.InitCheck());
    EXPECT_FALSE(resources.HasResource(kTest, 1));
    EXPECT_FALSE(resources.GetResourceInfo(0, nullptr, nullptr, nullptr, nullptr));

    // A missing file, a null path and an object that was never set each have their own status.
    EXPECT_EQ(B_ENTRY_NOT_FOUND, resources.SetTo((folder / "absent").c_str()));
    EXPECT_EQ(B_BAD_VALUE, resources.SetTo(nullptr));
    EXPECT_EQ(B_NO_INIT, BResources().InitCheck());
}

}  // namespace
