// Keeps the threads of the loopers until someone joins them.
//
// A looper's thread deletes its looper and then ends, so nobody can join it
// through the looper. The registry holds each thread from its start; the
// thread marks itself finished as its very last step. A thread that somebody
// is waiting for is left to that joiner; one that nobody waits for (a looper
// that quit itself) lets go of itself, so no finished thread is ever left
// unjoined.
#ifndef KIT_APP_THREAD_REGISTRY_H
#define KIT_APP_THREAD_REGISTRY_H

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace kit {

class ThreadRegistry {
public:
    static ThreadRegistry& Get();

    // Starts `body` on a new thread; `body` must call Finished() last.
    // Returns no id, and sets errno, when no thread can be started.
    std::thread::id Start(std::function<void()> body);
    // Marks the calling thread finished.
    void Finished();
    // Waits until the thread has finished and joins it. Returns at once for a
    // thread that is unknown or already joined.
    void Join(std::thread::id id);

private:
    ThreadRegistry() = default;

    std::mutex fLock;
    std::condition_variable fCondition;
    std::map<std::thread::id, std::thread> fThreads;
    std::set<std::thread::id> fFinished;
    std::multiset<std::thread::id> fAwaited;
};

}  // namespace kit

#endif
