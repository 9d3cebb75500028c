// A point in time that bounds a wait.
#ifndef E2E_DEADLINE_H
#define E2E_DEADLINE_H

#include <algorithm>
#include <chrono>

namespace e2e {

using std::chrono::milliseconds;

class Deadline {
public:
    explicit Deadline(milliseconds within) : fEnd(std::chrono::steady_clock::now() + within) {}

    // What is left, in whole milliseconds, for poll(): never negative.
    int RemainingMs() const {
        auto left =
            std::chrono::duration_cast<milliseconds>(fEnd - std::chrono::steady_clock::now());
        return static_cast<int>(std::max<milliseconds::rep>(0, left.count()));
    }
    bool Passed() const { return std::chrono::steady_clock::now() >= fEnd; }

private:
    std::chrono::steady_clock::time_point fEnd;
};

}  // namespace e2e

#endif
