// Runs a check as an ordinary user, so that file permissions stop it as they
// stop a user, even when the tests run as root (whom they do not stop).
//
// The check runs in a child process. When the tests run as root, the child
// first hands the given folders, with all in them, to the user "nobody"
// (uid 65534 where there is no such entry), then takes on that user with its
// own group and no others; it cannot become root again. When the tests run
// as an ordinary user already, the child stays that user and changes
// nothing. The parent waits for the child within a bound, generous enough
// for a check that makes several bounded waits of its own.
#ifndef KIT_TEST_ORDINARY_USER_H
#define KIT_TEST_ORDINARY_USER_H

#include "Timeouts.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kit::test {

// What `check` returned in the child (empty when all was well), or why it
// could not run or did not end.
std::string AsOrdinaryUser(const std::vector<std::filesystem::path>& folders,
                           const std::function<std::string()>& check, Timeout timeout = 5 * kWait);

}  // namespace kit::test

#endif
