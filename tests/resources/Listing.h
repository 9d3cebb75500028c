// Reading back what the resource lister prints.
#ifndef TESTS_RESOURCES_LISTING_H
#define TESTS_RESOURCES_LISTING_H

#include <cstdint>
#include <string>
#include <vector>

struct ListedResource {
    std::string type;  // the four characters, without quotes
    int32_t id = 0;
    std::string name;
    size_t size = 0;  // as the head line states it
    std::vector<uint8_t> bytes;
};

// The entries of a listing in order. Adds a test failure for any line it
// cannot read.
std::vector<ListedResource> ParseListing(const std::string& text);

#endif
