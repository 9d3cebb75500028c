/*
 * Points the process's standard error at a file in a temporary folder, runs the claim on a second
 * thread and waits for it up to kWait. The outcome and guard come back under a mutex; the caught
 * text is read once standard error is restored. Because descriptor 2 belongs to the whole process,
 * calls must not overlap.
 */
#include "BoundedClaim.h"

#include "TempFolder.h"
#include "Timeouts.h"

#include <fcntl.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace kit::test {

ClaimResult ClaimBounded(const std::string& key, const std::string& activationToken) {
    TempFolder folder;
    const std::string said = folder / "stderr";
    fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int file = open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (saved < 0 || file < 0 || dup2(file, STDERR_FILENO) < 0) {
        fprintf(stderr, "ClaimBounded: cannot catch standard error\n");
        abort();
    }
    close(file);

    ClaimResult result;
    std::mutex lock;
    std::condition_variable done;
    bool returned = false;
    std::thread claimer([&] {
        std::unique_ptr<LaunchGuard> guard;
        const LaunchGuard::Outcome outcome = LaunchGuard::Claim(key, &guard, activationToken);
        std::lock_guard<std::mutex> hold(lock);
        result.outcome = outcome;
        result.guard = std::move(guard);
        returned = true;
        done.notify_all();
    });
    {
        std::unique_lock<std::mutex> hold(lock);
        // On a timeout the claimer still refers to these locals, so returning is not possible;
        // standard error is restored first so that the message is seen.
        if (!done.wait_for(hold, kWait, [&] { return returned; })) {
            dup2(saved, STDERR_FILENO);
            fprintf(stderr, "ClaimBounded: LaunchGuard::Claim did not return\n");
            abort();
        }
    }
    claimer.join();
    fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    result.said = ReadFile(said);
    return result;
}

}  // namespace kit::test
