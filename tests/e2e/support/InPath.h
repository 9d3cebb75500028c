// Whether a program can be started by its name, as a test checks its tools
// before it runs them.
#ifndef E2E_IN_PATH_H
#define E2E_IN_PATH_H

#include <string>

namespace e2e {

// True when `program` is an executable file in a folder of PATH.
bool InPath(const std::string& program);

}  // namespace e2e

#endif
