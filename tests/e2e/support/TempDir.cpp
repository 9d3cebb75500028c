/*
 * Ties a uniquely named folder on disk to the lifetime of an object, aborting the test program
 * when the folder cannot be made.
 */
#include "TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace e2e {

TempDir::TempDir() {
    const char* base = getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/moravel-e2e-XXXXXX";
    // mkdtemp fills in the X's in place, so `pattern` then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) {
        perror("mkdtemp");
        abort();
    }
    fPath = pattern;
}

TempDir::~TempDir() {
    if (!fPath.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(fPath, ignored);
    }
}

}  // namespace e2e
