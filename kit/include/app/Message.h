// A message: a command code (`what`) and named fields, each holding one or
// more values of one type.
//
// Messages are values: posting one to a looper copies it, so the sender keeps
// its own. A looper's thread hands its copy to handlers while it dispatches;
// BLooper::CurrentMessage() is that copy.
//
// Fields hold int32, int64, float, bool, BPoint, BRect, strings and plain
// pointers. Find* returns B_OK, B_NAME_NOT_FOUND when no field has that name,
// B_BAD_TYPE when the field holds another type, or B_BAD_INDEX past its last
// value. Add* appends a value (B_BAD_TYPE if the name exists with another
// type); Replace* overwrites an existing value.
#ifndef _MESSAGE_H
#define _MESSAGE_H

#include <Rect.h>
#include <SupportDefs.h>
#include <TypeConstants.h>

#include <string>
#include <variant>
#include <vector>

#ifndef B_BAD_TYPE
#define B_BAD_TYPE (B_GENERAL_ERROR_BASE + 0x13)
#endif

class BMessage {
public:
    uint32 what;

    BMessage();
    explicit BMessage(uint32 what);
    BMessage(const BMessage& other);
    BMessage& operator=(const BMessage& other);
    virtual ~BMessage();

    // The number of fields with `type` (B_ANY_TYPE counts all).
    int32 CountNames(type_code type = B_ANY_TYPE) const;
    bool IsEmpty() const;
    status_t GetInfo(const char* name, type_code* type, int32* count = nullptr) const;
    bool HasData(const char* name, type_code type, int32 index = 0) const;
    status_t RemoveName(const char* name);

    status_t AddInt32(const char* name, int32 value);
    status_t AddInt64(const char* name, int64 value);
    status_t AddFloat(const char* name, float value);
    status_t AddBool(const char* name, bool value);
    status_t AddPoint(const char* name, BPoint value);
    status_t AddRect(const char* name, BRect value);
    status_t AddString(const char* name, const char* value);
    status_t AddString(const char* name, const std::string& value);
    status_t AddPointer(const char* name, const void* value);

    status_t FindInt32(const char* name, int32* value) const;
    status_t FindInt32(const char* name, int32 index, int32* value) const;
    status_t FindInt64(const char* name, int64* value) const;
    status_t FindInt64(const char* name, int32 index, int64* value) const;
    status_t FindFloat(const char* name, float* value) const;
    status_t FindFloat(const char* name, int32 index, float* value) const;
    status_t FindBool(const char* name, bool* value) const;
    status_t FindBool(const char* name, int32 index, bool* value) const;
    status_t FindPoint(const char* name, BPoint* value) const;
    status_t FindPoint(const char* name, int32 index, BPoint* value) const;
    status_t FindRect(const char* name, BRect* value) const;
    status_t FindRect(const char* name, int32 index, BRect* value) const;
    // The string stays valid until the message is changed or destroyed.
    status_t FindString(const char* name, const char** value) const;
    status_t FindString(const char* name, int32 index, const char** value) const;
    status_t FindString(const char* name, std::string* value) const;
    status_t FindPointer(const char* name, void** value) const;
    status_t FindPointer(const char* name, int32 index, void** value) const;

    status_t ReplaceInt32(const char* name, int32 value);
    status_t ReplacePoint(const char* name, BPoint value);
    status_t ReplaceString(const char* name, const char* value);

private:
    typedef std::variant<int32, int64, float, bool, BPoint, BRect, std::string, const void*> Value;
    struct Field {
        std::string name;
        type_code type;
        std::vector<Value> values;
    };

    Field* _Find(const char* name);
    const Field* _Find(const char* name) const;
    status_t _Add(const char* name, type_code type, Value value);
    status_t _Replace(const char* name, type_code type, int32 index, Value value);
    status_t _Get(const char* name, type_code type, int32 index, const Value** value) const;
    template <typename T>
    status_t _FindAs(const char* name, type_code type, int32 index, T* out) const;

    std::vector<Field> fFields;
};

#endif
