/*
 * Stores named fields, each holding one type code and a list of values of that type. The typed
 * Add, Replace and Find methods are thin fronts that pair a type code with a C++ type and go
 * through _Add(), _Replace() and _Get(), which make the checks and return the status. Values lie
 * in a variant, so the pairing used to store must be the one used to read. When a value is looked
 * up, a missing name, a wrong type and a bad index give separate errors, tested in that order.
 */
#include <Message.h>

#include <cstring>

BMessage::BMessage() : what(0) {}

BMessage::BMessage(uint32 what) : what(what) {}

// Copies fields and values member by member, which lets a port queue its own copy; a stored
// pointer is copied as an address, so both messages name the same object.
BMessage::BMessage(const BMessage& other) = default;

BMessage& BMessage::operator=(const BMessage& other) = default;

BMessage::~BMessage() = default;

// Counts fields, not values: a message with three int32 values under one name and a bool under
// another gives 1 for B_INT32_TYPE and 2 for B_ANY_TYPE.
int32 BMessage::CountNames(type_code type) const {
    int32 count = 0;
    for (const Field& field : fFields) {
        if (type == B_ANY_TYPE || field.type == type)
            count++;
    }
    return count;
}

bool BMessage::IsEmpty() const {
    return fFields.empty();
}

status_t BMessage::GetInfo(const char* name, type_code* type, int32* count) const {
    const Field* field = _Find(name);
    if (field == nullptr)
        return B_NAME_NOT_FOUND;
    if (type != nullptr)
        *type = field->type;
    if (count != nullptr)
        *count = (int32)field->values.size();
    return B_OK;
}

bool BMessage::HasData(const char* name, type_code type, int32 index) const {
    const Value* value;
    return _Get(name, type, index, &value) == B_OK;
}

status_t BMessage::RemoveName(const char* name) {
    for (auto it = fFields.begin(); it != fFields.end(); ++it) {
        if (it->name == name) {
            fFields.erase(it);
            return B_OK;
        }
    }
    return B_NAME_NOT_FOUND;
}

BMessage::Field* BMessage::_Find(const char* name) {
    for (Field& field : fFields) {
        if (name != nullptr && field.name == name)
            return &field;
    }
    return nullptr;
}

const BMessage::Field* BMessage::_Find(const char* name) const {
    return const_cast<BMessage*>(this)->_Find(name);
}

// Adding 1 and then 2 as int32 under one new name makes one field with the values at index 0 and
// 1. A bool under that name is then refused with B_BAD_TYPE, and the field stays as it was.
status_t BMessage::_Add(const char* name, type_code type, Value value) {
    if (name == nullptr)
        return B_BAD_VALUE;
    Field* field = _Find(name);
    if (field == nullptr) {
        fFields.push_back(Field{name, type, {}});
        field = &fFields.back();
    } else if (field->type != type) {
        return B_BAD_TYPE;
    }
    field->values.push_back(std::move(value));
    return B_OK;
}

// Changes only a value that exists and never adds one. Unlike _Get(), it does not take B_ANY_TYPE
// as a wildcard, so the type has to match exactly.
status_t BMessage::_Replace(const char* name, type_code type, int32 index, Value value) {
    Field* field = _Find(name);
    if (field == nullptr)
        return B_NAME_NOT_FOUND;
    if (field->type != type)
        return B_BAD_TYPE;
    if (index < 0 || index >= (int32)field->values.size())
        return B_BAD_INDEX;
    field->values[index] = std::move(value);
    return B_OK;
}

status_t BMessage::_Get(const char* name, type_code type, int32 index, const Value** value) const {
    const Field* field = _Find(name);
    if (field == nullptr)
        return B_NAME_NOT_FOUND;
    if (type != B_ANY_TYPE && field->type != type)
        return B_BAD_TYPE;
    if (index < 0 || index >= (int32)field->values.size())
        return B_BAD_INDEX;
    *value = &field->values[index];
    return B_OK;
}

// T is deduced from `out` and has to be exactly the type stored for `type`, since std::get throws
// on another one. `out` is left alone on failure and may be null to ask for the status only.
template <typename T>
status_t BMessage::_FindAs(const char* name, type_code type, int32 index, T* out) const {
    const Value* value;
    status_t status = _Get(name, type, index, &value);
    if (status == B_OK && out != nullptr)
        *out = std::get<T>(*value);
    return status;
}

status_t BMessage::AddInt32(const char* name, int32 value) {
    return _Add(name, B_INT32_TYPE, value);
}

status_t BMessage::AddInt64(const char* name, int64 value) {
    return _Add(name, B_INT64_TYPE, value);
}

status_t BMessage::AddFloat(const char* name, float value) {
    return _Add(name, B_FLOAT_TYPE, value);
}

status_t BMessage::AddBool(const char* name, bool value) {
    return _Add(name, B_BOOL_TYPE, value);
}

status_t BMessage::AddPoint(const char* name, BPoint value) {
    return _Add(name, B_POINT_TYPE, value);
}

status_t BMessage::AddRect(const char* name, BRect value) {
    return _Add(name, B_RECT_TYPE, value);
}

status_t BMessage::AddString(const char* name, const char* value) {
    if (value == nullptr)
        return B_BAD_VALUE;
    return _Add(name, B_STRING_TYPE, std::string(value));
}

// Zero bytes inside `value` are kept and come back through the std::string form of FindString();
// read as a C string, the value seems to end at the first.
status_t BMessage::AddString(const char* name, const std::string& value) {
    return _Add(name, B_STRING_TYPE, value);
}

status_t BMessage::AddPointer(const char* name, const void* value) {
    return _Add(name, B_POINTER_TYPE, value);
}

status_t BMessage::FindInt32(const char* name, int32* value) const {
    return FindInt32(name, 0, value);
}

status_t BMessage::FindInt32(const char* name, int32 index, int32* value) const {
    return _FindAs(name, B_INT32_TYPE, index, value);
}

status_t BMessage::FindInt64(const char* name, int64* value) const {
    return FindInt64(name, 0, value);
}

status_t BMessage::FindInt64(const char* name, int32 index, int64* value) const {
    return _FindAs(name, B_INT64_TYPE, index, value);
}

status_t BMessage::FindFloat(const char* name, float* value) const {
    return FindFloat(name, 0, value);
}

status_t BMessage::FindFloat(const char* name, int32 index, float* value) const {
    return _FindAs(name, B_FLOAT_TYPE, index, value);
}

status_t BMessage::FindBool(const char* name, bool* value) const {
    return FindBool(name, 0, value);
}

status_t BMessage::FindBool(const char* name, int32 index, bool* value) const {
    return _FindAs(name, B_BOOL_TYPE, index, value);
}

status_t BMessage::FindPoint(const char* name, BPoint* value) const {
    return FindPoint(name, 0, value);
}

status_t BMessage::FindPoint(const char* name, int32 index, BPoint* value) const {
    return _FindAs(name, B_POINT_TYPE, index, value);
}

status_t BMessage::FindRect(const char* name, BRect* value) const {
    return FindRect(name, 0, value);
}

status_t BMessage::FindRect(const char* name, int32 index, BRect* value) const {
    return _FindAs(name, B_RECT_TYPE, index, value);
}

status_t BMessage::FindString(const char* name, const char** value) const {
    return FindString(name, 0, value);
}

status_t BMessage::FindString(const char* name, int32 index, const char** value) const {
    const Value* stored;
    status_t status = _Get(name, B_STRING_TYPE, index, &stored);
    // The caller gets a pointer into the stored string, not a copy; it must not outlive the
    // message or be used after the field changes.
    if (status == B_OK && value != nullptr)
        *value = std::get<std::string>(*stored).c_str();
    return status;
}

status_t BMessage::FindString(const char* name, std::string* value) const {
    return _FindAs(name, B_STRING_TYPE, 0, value);
}

status_t BMessage::FindPointer(const char* name, void** value) const {
    return FindPointer(name, 0, value);
}

status_t BMessage::FindPointer(const char* name, int32 index, void** value) const {
    // Declared const because AddPointer() stores a const void*; a plain void* would make _FindAs()
    // ask the variant for a type it does not hold.
    const void* pointer;
    status_t status = _FindAs(name, B_POINTER_TYPE, index, &pointer);
    if (status == B_OK && value != nullptr)
        *value = const_cast<void*>(pointer);
    return status;
}

// Replaces the first value only, and fails when the name is not in the message.
status_t BMessage::ReplaceInt32(const char* name, int32 value) {
    return _Replace(name, B_INT32_TYPE, 0, value);
}

status_t BMessage::ReplacePoint(const char* name, BPoint value) {
    return _Replace(name, B_POINT_TYPE, 0, value);
}

status_t BMessage::ReplaceString(const char* name, const char* value) {
    if (value == nullptr)
        return B_BAD_VALUE;
    return _Replace(name, B_STRING_TYPE, 0, std::string(value));
}
