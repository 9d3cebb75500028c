// A program a test runs: in a process group of its own, with only the
// environment it is given, its standard output read through a pipe and its
// standard error kept in a file. When the object goes, the group is killed
// and the program reaped; when the test process dies, the program is killed.
#ifndef KIT_TEST_SPAWNED_H
#define KIT_TEST_SPAWNED_H

#include "Timeouts.h"

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace kit::test {

class Spawned {
public:
    // Starts argv[0] (a full path); false when it cannot be started.
    Spawned(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const std::string& errorFile);
    ~Spawned();
    Spawned(const Spawned&) = delete;
    Spawned& operator=(const Spawned&) = delete;

    bool Started() const { return fPid > 0; }

    // The next line of its standard output, without the line feed; nullopt at
    // its end or when none comes within `timeout`.
    std::optional<std::string> ReadLine(Timeout timeout);
    // Its standard output to the end and its exit code, within `timeout`;
    // nullopt when it does not exit by then (it is killed).
    std::optional<int> Finish(Timeout timeout, std::string* output);
    void Kill();

private:
    pid_t fPid = -1;
    int fOutput = -1;
    std::string fPending;
};

}  // namespace kit::test

#endif
