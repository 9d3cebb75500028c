// Which Moravel the end-to-end tests run: the one just built, or the one that
// MORAVEL_PROGRAM names, so that the same tests check an installed copy
// (./build.sh package-test runs them on the installed package).
#ifndef E2E_PROGRAM_UNDER_TEST_H
#define E2E_PROGRAM_UNDER_TEST_H

#include <string>

namespace e2e {

// MORAVEL_PROGRAM when it is set and not empty, else `built`.
std::string ProgramUnderTest(const std::string& built);

}  // namespace e2e

#endif
