/*
 * Builds a listing as one string: a head line for each entry, then its content either as a quoted
 * text or as a hex dump. IsText() makes that choice unless hex is forced, and Quote() escapes both
 * names and text content.
 */
#include "tools/ResourceLister.h"

#include <cstdio>

namespace kit {

namespace {

bool IsPrintable(uint8 c) {
    return (c >= 0x20 && c < 0x7f) || c == '\n' || c == '\t';
}

bool IsText(const std::vector<uint8>& data) {
    if (data.empty())
        return false;
    // One zero at the end is left out of the test. A lone zero byte therefore counts as text and
    // prints as "\0", while empty data does not.
    size_t end = data.back() == 0 ? data.size() - 1 : data.size();
    for (size_t i = 0; i < end; i++) {
        if (!IsPrintable(data[i]))
            return false;
    }
    return true;
}

std::string Quote(const uint8* bytes, size_t length) {
    std::string out = "\"";
    for (size_t i = 0; i < length; i++) {
        const uint8 c = bytes[i];
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case 0:
                out += "\\0";
                break;
            default:
                if (c >= 0x20 && c < 0x7f) {
                    out += char(c);
                } else {
                    // Room for the backslash, the x, two digits and the closing zero. Names can
                    // get here; text content cannot, as IsText() has ruled such bytes out.
                    char hex[5];
                    std::snprintf(hex, sizeof(hex), "\\x%02x", c);
                    out += hex;
                }
        }
    }
    return out + "\"";
}

void AppendHex(std::string* out, const std::vector<uint8>& data) {
    char cell[24];
    for (size_t row = 0; row < data.size(); row += 16) {
        std::snprintf(cell, sizeof(cell), "%04zx", row);
        *out += "    ";
        *out += cell;
        *out += " ";
        std::string ascii;
        // Runs over all 16 cells even in a short last row; missing bytes become three blanks,
        // which keeps the character column aligned.
        for (size_t i = row; i < row + 16; i++) {
            if (i < data.size()) {
                std::snprintf(cell, sizeof(cell), " %02x", data[i]);
                *out += cell;
                ascii += (data[i] >= 0x20 && data[i] < 0x7f) ? char(data[i]) : '.';
            } else {
                *out += "   ";
            }
        }
        *out += "  |" + ascii + "|\n";
    }
}

}  // namespace

std::string ListResources(const std::vector<ResourceEntry>& entries, bool hexOnly) {
    std::string out;
    for (const ResourceEntry& entry : entries) {
        out += TypeCodeString(entry.type) + " " + std::to_string(entry.id) + " " +
               Quote(reinterpret_cast<const uint8*>(entry.name.data()), entry.name.size()) + " " +
               std::to_string(entry.data.size()) + " bytes\n";
        // Empty data takes the hex branch, which adds no rows, so such an entry shows just its
        // head line.
        if (!hexOnly && IsText(entry.data))
            out += "    " + Quote(entry.data.data(), entry.data.size()) + "\n";
        else
            AppendHex(&out, entry.data);
    }
    return out;
}

}  // namespace kit
