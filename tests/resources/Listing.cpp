/*
 * Turns a listing back into entries, line by line: a head line starts an entry, and the lines
 * after it fill the bytes of the latest one, either from a quoted text or from hex rows. A line
 * that fits none of these adds a test failure and is skipped, so parsing goes on.
 */
#include "Listing.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace {

// Undoes the lister's escapes in a quoted text that starts at `text[0]`.
std::string Unquote(const std::string& text) {
    std::string out;
    EXPECT_TRUE(text.size() >= 2 && text.front() == '"' && text.back() == '"') << text;
    for (size_t i = 1; i + 1 < text.size(); i++) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps past the backslash. An escaped quote or backslash has no case of its own and
        // stands for itself through the default.
        const char escape = text[++i];
        switch (escape) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case '0':
                out += '\0';
                break;
            case 'x':
                // Exactly two hex digits follow the x. Moving i by two leaves it on the second
                // digit, and the loop's own step then passes it.
                out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                i += 2;
                break;
            default:
                out += escape;
        }
    }
    return out;
}

}  // namespace

std::vector<ListedResource> ParseListing(const std::string& text) {
    // The name is matched greedily up to the last quote before the size, so escaped quotes inside
    // it are kept.
    static const std::regex head("'(.{4})' (-?[0-9]+) (\".*\") ([0-9]+) bytes");
    static const std::regex hexLine("    ([0-9a-f]{4,}) ((?: [0-9a-f]{2})+) *  \\|.*\\|");
    std::vector<ListedResource> entries;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch match;
        if (std::regex_match(line, match, head)) {
            ListedResource entry;
            entry.type = match[1];
            entry.id = std::stoi(match[2]);
            entry.name = Unquote(match[3]);
            entry.size = std::stoul(match[4]);
            entries.push_back(entry);
        } else if (entries.empty()) {
            ADD_FAILURE() << "content before the first entry: " << line;
        } else if (line.rfind("    \"", 0) == 0) {
            const std::string bytes = Unquote(line.substr(4));
            entries.back().bytes.assign(bytes.begin(), bytes.end());
        } else if (std::regex_match(line, match, hexLine)) {
            // A row's offset must equal the bytes gathered so far, as 0010 does after one full
            // row; a lost or repeated row shows up here.
            EXPECT_EQ(entries.back().bytes.size(), std::stoul(match[1], nullptr, 16)) << line;
            std::istringstream cells(match[2].str());
            std::string cell;
            while (cells >> cell)
                entries.back().bytes.push_back(uint8_t(std::stoi(cell, nullptr, 16)));
        } else {
            ADD_FAILURE() << "unreadable line: " << line;
        }
    }
    return entries;
}
