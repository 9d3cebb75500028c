/*
 * Reads the steady clock and truncates its count to whole microseconds.
 */
#include "support/Clock.h"

#include <chrono>

namespace kit {

bigtime_t MonotonicMicroseconds() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace kit
