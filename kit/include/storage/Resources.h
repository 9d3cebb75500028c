// The resources of an executable: typed, numbered and named blocks of bytes.
//
// On the host the resources live in the executable's ".rsrc" section (see
// storage/ResourceContainer.h). The platform opens them through a BFile; the
// host opens them by path instead.
#ifndef _RESOURCES_H
#define _RESOURCES_H

#include <SupportDefs.h>

#include <memory>

namespace kit {
struct ResourceEntry;
}

class BResources {
public:
    BResources();
    // Reads the resources of the executable at `path`; see InitCheck.
    explicit BResources(const char* path);
    ~BResources();

    BResources(const BResources&) = delete;
    BResources& operator=(const BResources&) = delete;

    // Reads the resources of the executable at `path`, dropping the ones held
    // before. Returns B_OK; B_ENTRY_NOT_FOUND (or another file error) when the
    // file cannot be read; B_NAME_NOT_FOUND when it carries no resources;
    // B_BAD_DATA when they are corrupt. On error the object holds none.
    status_t SetTo(const char* path);
    // The result of the last SetTo, B_NO_INIT before any.
    status_t InitCheck() const;

    // The bytes of a resource, or null when there is none. They belong to this
    // object and stay valid until it is set to other resources or destroyed.
    const void* LoadResource(type_code type, int32 id, size_t* outSize);
    const void* LoadResource(type_code type, const char* name, size_t* outSize);

    bool HasResource(type_code type, int32 id);
    bool HasResource(type_code type, const char* name);

    // Describes the resource at `byIndex` (0 to count - 1); false past the end.
    // Any of the out arguments may be null.
    bool GetResourceInfo(int32 byIndex, type_code* typeFound, int32* idFound,
                         const char** nameFound, size_t* lengthFound);

private:
    const kit::ResourceEntry* Find(type_code type, int32 id) const;
    const kit::ResourceEntry* Find(type_code type, const char* name) const;

    struct Data;
    std::unique_ptr<Data> fData;
    status_t fInitStatus = B_NO_INIT;
};

#endif
