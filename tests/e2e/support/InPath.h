// Whether a program can be started by its name, as a test checks its tools
// before it runs them.
#ifndef E2E_IN_PATH_H
#define E2E_IN_PATH_H

#include <string>
#include <utility>
#include <vector>

namespace e2e {

// True when `program` is an executable file in a folder of PATH.
bool InPath(const std::string& program);

// True when each of the programs, named with the Debian package that has
// it, is in PATH; else the first missing one and its package in `missing`.
bool AllInPath(const std::vector<std::pair<std::string, std::string>>& programs,
               std::string* missing);

}  // namespace e2e

#endif
