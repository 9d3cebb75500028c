// LaunchGuard::Claim as a test calls it: on a thread of its own, with a bound,
// and with what it says on standard error caught.
#ifndef KIT_TEST_BOUNDED_CLAIM_H
#define KIT_TEST_BOUNDED_CLAIM_H

#include "app/LaunchGuard.h"

#include <memory>
#include <string>

namespace kit::test {

struct ClaimResult {
    LaunchGuard::Outcome outcome = LaunchGuard::Outcome::Unavailable;
    std::unique_ptr<LaunchGuard> guard;
    std::string said;  // on standard error
};

// Claims `key`, passing `activationToken` to an instance that holds it. A
// claim that does not end within the tests' bound stops the test program
// with a message.
ClaimResult ClaimBounded(const std::string& key, const std::string& activationToken = "");

}  // namespace kit::test

#endif
