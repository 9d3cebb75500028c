// How long a test waits for the kit before it gives up. Generous: a wait
// that ends by the event it waits for returns at once, and the bound only
// turns a hang into a failure (sanitizer builds are slow).
#ifndef KIT_TEST_TIMEOUTS_H
#define KIT_TEST_TIMEOUTS_H

#include <chrono>

namespace kit::test {

using Timeout = std::chrono::milliseconds;

inline constexpr Timeout kWait{20000};

}  // namespace kit::test

#endif
