/*
 * Tests a signature's length first, then its two prefixes without regard to case, then its subtype
 * character by character.
 */
#include "app/AppSignature.h"

#include <strings.h>

#include <cstring>

namespace kit {

namespace {

const size_t kMaxSignatureLength = 239;

bool IsTokenChar(char c) {
    // Where char is signed, bytes from 128 up are negative and fail the first test; where it is
    // unsigned, they fail the second.
    if (c <= ' ' || c >= 127)
        return false;
    return strchr("()<>@,;:\\\"/[]?=", c) == nullptr;
}

}  // namespace

bool IsApplicationSignature(const char* signature) {
    static const char kSupertype[] = "application/";
    static const char kVendor[] = "x-vnd.";
    if (signature == nullptr)
        return false;
    size_t length = strlen(signature);
    size_t prefix = sizeof(kSupertype) - 1 + sizeof(kVendor) - 1;
    // The prefix is 12 + 6 = 18 bytes, so the shortest length accepted is 19.
    if (length <= prefix || length > kMaxSignatureLength)
        return false;
    if (strncasecmp(signature, kSupertype, sizeof(kSupertype) - 1) != 0)
        return false;
    const char* subtype = signature + sizeof(kSupertype) - 1;
    if (strncasecmp(subtype, kVendor, sizeof(kVendor) - 1) != 0)
        return false;
    for (const char* c = subtype; *c != '\0'; c++) {
        if (!IsTokenChar(*c))
            return false;
    }
    return true;
}

}  // namespace kit
