/*
 * Turns a container's bytes into a list of resource entries and back. Read checks the header, then
 * the extent of the table, then each record, and fills a local list that reaches the caller only
 * once the whole container has passed. Write first works out where each name and data block goes,
 * then fills one buffer of the final size. Both put their entries through Check, so the two
 * directions share one set of rules for ids and names. Integers pass through the byte helpers, so
 * the host's byte order and alignment play no part.
 */
#include "storage/ResourceContainer.h"

#include <cassert>
#include <cstring>
#include <limits>
#include <set>
#include <utility>

namespace kit {

namespace {

constexpr uint8 kMagic[4] = {'K', 'R', 'S', 'C'};

// Each byte is widened before its shift: a plain uint8 would be promoted to a signed int, which
// 0x80 << 24 does not fit.
uint32 ReadU32(const uint8* p) {
    return uint32(p[0]) | (uint32(p[1]) << 8) | (uint32(p[2]) << 16) | (uint32(p[3]) << 24);
}

// `out` must already reach past at + 3; nothing is appended here.
void PutU32(std::vector<uint8>& out, size_t at, uint32 value) {
    out[at] = uint8(value);
    out[at + 1] = uint8(value >> 8);
    out[at + 2] = uint8(value >> 16);
    out[at + 3] = uint8(value >> 24);
}

// Rounds up by integer division: 44 with an alignment of 8 gives 51 / 8 * 8 = 48, and 48 stays 48.
size_t AlignUp(size_t value, size_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

// True when [offset, offset + length) lies inside [low, high); computed in 64
// bits so that no sum of two 32-bit fields can wrap.
bool InRange(uint32 offset, uint32 length, uint64 low, uint64 high) {
    // An empty block may start exactly at `high`, as it does when the last entry written has no
    // data.
    return offset >= low && uint64(offset) + uint64(length) <= high;
}

// Hands back the status itself, so that Read can reject in a single statement; `why` may be null.
status_t Fail(std::string* why, const std::string& reason) {
    if (why != nullptr)
        *why = reason;
    return B_BAD_DATA;
}

}  // namespace

std::string TypeCodeString(type_code type) {
    std::string text = "'";
    // Goes from the top byte down, so the character written first in the code is printed first.
    for (int shift = 24; shift >= 0; shift -= 8) {
        char c = char((type >> shift) & 0xff);
        text += (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    return text + "'";
}

std::string ResourceContainer::Check(const std::vector<ResourceEntry>& entries) {
    // Ids and names need to be unique only within a type, so the type is part of both keys.
    std::set<std::pair<type_code, int32>> ids;
    std::set<std::pair<type_code, std::string>> names;
    for (const ResourceEntry& entry : entries) {
        if (entry.name.empty())
            return "an entry of type " + TypeCodeString(entry.type) + " has no name";
        if (entry.name.find('\0') != std::string::npos)
            return "the name of an entry holds a zero byte";
        // `second` is false when the key was already there, so one call both tests and records it.
        if (!ids.insert({entry.type, entry.id}).second) {
            return "duplicate id " + std::to_string(entry.id) + " of type " +
                   TypeCodeString(entry.type);
        }
        if (!names.insert({entry.type, entry.name}).second) {
            return "duplicate name \"" + entry.name + "\" of type " + TypeCodeString(entry.type);
        }
    }
    return "";
}

status_t ResourceContainer::Read(const uint8* bytes, size_t size,
                                 std::vector<ResourceEntry>* entries, std::string* why) {
    // Cleared before any check, so that every early return leaves the list empty.
    entries->clear();
    if (bytes == nullptr || size < kHeaderSize)
        return Fail(why, "shorter than its header");
    if (std::memcmp(bytes, kMagic, sizeof(kMagic)) != 0)
        return Fail(why, "bad magic");
    if (ReadU32(bytes + 4) != kVersion)
        return Fail(why, "unknown version " + std::to_string(ReadU32(bytes + 4)));
    const uint32 count = ReadU32(bytes + 8);
    const uint32 declared = ReadU32(bytes + 12);
    if (declared != size) {
        return Fail(
            why, "declares " + std::to_string(declared) + " bytes but has " + std::to_string(size));
    }
    // The first byte that a name or data block may use: with two entries, 16 + 2 * 24 = 64. The
    // sum is made in 64 bits, where no 32-bit count can wrap it.
    const uint64 tableEnd = kHeaderSize + uint64(count) * kEntrySize;
    if (tableEnd > size)
        return Fail(why, "entry table of " + std::to_string(count) + " entries runs past the end");

    std::vector<ResourceEntry> read;
    // The table check above has tied `count` to the input's size, so this allocation stays in
    // proportion to it.
    read.reserve(count);
    for (uint32 i = 0; i < count; i++) {
        const uint8* record = bytes + kHeaderSize + size_t(i) * kEntrySize;
        const uint32 nameOffset = ReadU32(record + 8);
        const uint32 nameLength = ReadU32(record + 12);
        const uint32 dataOffset = ReadU32(record + 16);
        const uint32 dataLength = ReadU32(record + 20);
        if (!InRange(nameOffset, nameLength, tableEnd, size))
            return Fail(why, "name of entry " + std::to_string(i) + " lies outside the container");
        // Only the bounds are checked; blocks may share bytes, since each entry gets its own copy.
        if (!InRange(dataOffset, dataLength, tableEnd, size))
            return Fail(why, "data of entry " + std::to_string(i) + " lies outside the container");
        ResourceEntry entry;
        entry.type = ReadU32(record);
        entry.id = int32(ReadU32(record + 4));
        entry.name.assign(reinterpret_cast<const char*>(bytes + nameOffset), nameLength);
        entry.data.assign(bytes + dataOffset, bytes + dataOffset + dataLength);
        read.push_back(std::move(entry));
    }
    std::string broken = Check(read);
    if (!broken.empty())
        return Fail(why, broken);
    *entries = std::move(read);
    return B_OK;
}

std::vector<uint8> ResourceContainer::Write(const std::vector<ResourceEntry>& entries) {
    assert(Check(entries).empty());
    size_t size = kHeaderSize + entries.size() * kEntrySize;
    std::vector<size_t> nameOffsets, dataOffsets;
    // Lays out name, padding, data for each entry in turn. One entry named "icon" with 10 data
    // bytes: the table ends at 40, the name takes 40 to 43, the data starts at 48 and the
    // container is 58 bytes long.
    for (const ResourceEntry& entry : entries) {
        nameOffsets.push_back(size);
        size = AlignUp(size + entry.name.size(), 8);
        dataOffsets.push_back(size);
        size += entry.data.size();
    }
    // The offsets, lengths and size below are cut to 32 bits, which loses nothing as long as this
    // holds.
    assert(size <= std::numeric_limits<uint32>::max());

    // The zero fill also sets the padding between names and data, so equal entries give equal
    // bytes.
    std::vector<uint8> out(size, 0);
    std::memcpy(out.data(), kMagic, sizeof(kMagic));
    PutU32(out, 4, kVersion);
    PutU32(out, 8, uint32(entries.size()));
    PutU32(out, 12, uint32(size));
    for (size_t i = 0; i < entries.size(); i++) {
        const ResourceEntry& entry = entries[i];
        const size_t record = kHeaderSize + i * kEntrySize;
        PutU32(out, record, entry.type);
        PutU32(out, record + 4, uint32(entry.id));
        PutU32(out, record + 8, uint32(nameOffsets[i]));
        PutU32(out, record + 12, uint32(entry.name.size()));
        PutU32(out, record + 16, uint32(dataOffsets[i]));
        PutU32(out, record + 20, uint32(entry.data.size()));
        std::memcpy(out.data() + nameOffsets[i], entry.name.data(), entry.name.size());
        // An empty vector may return a null pointer, which memcpy must not be given.
        if (!entry.data.empty())
            std::memcpy(out.data() + dataOffsets[i], entry.data.data(), entry.data.size());
    }
    return out;
}

}  // namespace kit
