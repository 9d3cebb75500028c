/*
 * Lets the environment replace the program path that a test passes in.
 */
#include "ProgramUnderTest.h"

#include <cstdlib>

namespace e2e {

std::string ProgramUnderTest(const std::string& built) {
    const char* chosen = getenv("MORAVEL_PROGRAM");
    return chosen != nullptr && chosen[0] != '\0' ? chosen : built;
}

}  // namespace e2e
