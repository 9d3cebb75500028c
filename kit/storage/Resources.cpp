/*
 * Loads the resource section of an ELF file into memory and answers lookups from that copy. SetTo
 * reads the section's bytes and has the container reader parse them; the file is not needed
 * afterwards. The lookups search the parsed entries in order and hand out pointers into them, so
 * those pointers last only until the next SetTo or the end of the object.
 */
#include <Resources.h>

#include "storage/ElfSection.h"
#include "storage/ResourceContainer.h"

#include <cstring>
#include <vector>

struct BResources::Data {
    std::vector<kit::ResourceEntry> entries;
};

BResources::BResources() : fData(std::make_unique<Data>()) {}

// Delegates first, because SetTo needs fData to exist.
BResources::BResources(const char* path) : BResources() {
    SetTo(path);
}

// Defined here, where Data is a complete type, as destroying the unique_ptr to it requires.
BResources::~BResources() = default;

status_t BResources::SetTo(const char* path) {
    // Drops the old entries first, so a failed call leaves none behind, whichever step fails.
    fData->entries.clear();
    if (path == nullptr)
        return fInitStatus = B_BAD_VALUE;
    std::vector<uint8> container;
    status_t status = kit::ReadElfSection(path, kit::ResourceContainer::kSectionName, &container);
    // Parses only when the section was read; otherwise the status from reading is the one kept.
    if (status == B_OK)
        status = kit::ResourceContainer::Read(container.data(), container.size(), &fData->entries);
    return fInitStatus = status;
}

status_t BResources::InitCheck() const {
    return fInitStatus;
}

const kit::ResourceEntry* BResources::Find(type_code type, int32 id) const {
    for (const kit::ResourceEntry& entry : fData->entries) {
        if (entry.type == type && entry.id == id)
            return &entry;
    }
    return nullptr;
}

// The comparison is exact and takes in case. A null name matches nothing.
const kit::ResourceEntry* BResources::Find(type_code type, const char* name) const {
    if (name == nullptr)
        return nullptr;
    for (const kit::ResourceEntry& entry : fData->entries) {
        if (entry.type == type && entry.name == name)
            return &entry;
    }
    return nullptr;
}

namespace {

// Sets the size to 0 when there is no entry, so the caller never reads a stale value. Size 0 alone
// does not mean missing: the pointer tells the two apart.
const void* Bytes(const kit::ResourceEntry* entry, size_t* outSize) {
    if (outSize != nullptr)
        *outSize = entry != nullptr ? entry->data.size() : 0;
    if (entry == nullptr)
        return nullptr;
    // An empty resource still gets a non-null pointer: it exists.
    static const uint8 kEmpty = 0;
    return entry->data.empty() ? &kEmpty : entry->data.data();
}

}  // namespace

const void* BResources::LoadResource(type_code type, int32 id, size_t* outSize) {
    return Bytes(Find(type, id), outSize);
}

const void* BResources::LoadResource(type_code type, const char* name, size_t* outSize) {
    return Bytes(Find(type, name), outSize);
}

bool BResources::HasResource(type_code type, int32 id) {
    return Find(type, id) != nullptr;
}

bool BResources::HasResource(type_code type, const char* name) {
    return Find(type, name) != nullptr;
}

bool BResources::GetResourceInfo(int32 byIndex, type_code* typeFound, int32* idFound,
                                 const char** nameFound, size_t* lengthFound) {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (byIndex < 0 || size_t(byIndex) >= fData->entries.size())
        return false;
    const kit::ResourceEntry& entry = fData->entries[size_t(byIndex)];
    if (typeFound != nullptr)
        *typeFound = entry.type;
    if (idFound != nullptr)
        *idFound = entry.id;
    // Points into the entry itself, so the caller must not free it.
    if (nameFound != nullptr)
        *nameFound = entry.name.c_str();
    if (lengthFound != nullptr)
        *lengthFound = entry.data.size();
    return true;
}
