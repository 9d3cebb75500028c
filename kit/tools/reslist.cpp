// reslist: prints the resources attached to executables.
//
//   reslist [--hex] FILE...
//
// Each entry prints as its type, id, name and size, then its content as text
// or hex (--hex: always hex). Exits 1 when a file cannot be read or carries
// no valid resources.
#include "storage/ElfSection.h"
#include "storage/ResourceContainer.h"
#include "tools/ResourceLister.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Describe(status_t status) {
    switch (status) {
        case B_NAME_NOT_FOUND:
            return "carries no resources";
        case B_BAD_DATA:
            return "not a readable executable";
        default:
            return status < 0 && status > -4096 ? std::strerror(-status)
                                                : "error " + std::to_string(status);
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool hexOnly = false;
    std::vector<const char*> files;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--hex") == 0)
            hexOnly = true;
        else
            files.push_back(argv[i]);
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: reslist [--hex] FILE...\n");
        return 2;
    }

    int result = 0;
    for (const char* file : files) {
        std::vector<uint8> container;
        status_t status =
            kit::ReadElfSection(file, kit::ResourceContainer::kSectionName, &container);
        if (status != B_OK) {
            std::fprintf(stderr, "reslist: %s: %s\n", file, Describe(status).c_str());
            result = 1;
            continue;
        }
        std::vector<kit::ResourceEntry> entries;
        std::string why;
        if (kit::ResourceContainer::Read(container.data(), container.size(), &entries, &why) !=
            B_OK) {
            std::fprintf(stderr, "reslist: %s: corrupt resources: %s\n", file, why.c_str());
            result = 1;
            continue;
        }
        if (files.size() > 1)
            std::printf("%s:\n", file);
        std::fputs(kit::ListResources(entries, hexOnly).c_str(), stdout);
    }
    return result;
}
