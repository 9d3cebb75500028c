#include "app/ThreadRegistry.h"

#include <cassert>
#include <cerrno>
#include <system_error>

namespace kit {

ThreadRegistry& ThreadRegistry::Get() {
    // Never destroyed: a looper that nobody quit may still be running, and
    // about to file itself as finished, while the process exits.
    static ThreadRegistry* registry = new ThreadRegistry;
    return *registry;
}

std::thread::id ThreadRegistry::Start(std::function<void()> body) {
    // The lock is held until the thread is filed, so its Finished() cannot
    // come first.
    std::lock_guard<std::mutex> lock(fLock);
    std::thread thread;
    try {
        thread = std::thread(std::move(body));
    } catch (const std::system_error& error) {
        // Out of threads or of memory for a stack.
        errno = error.code().value();
        return std::thread::id();
    }
    std::thread::id id = thread.get_id();
    fThreads.emplace(id, std::move(thread));
    return id;
}

void ThreadRegistry::Finished() {
    std::thread::id self = std::this_thread::get_id();
    {
        std::lock_guard<std::mutex> lock(fLock);
        auto it = fThreads.find(self);
        assert(it != fThreads.end());
        if (fAwaited.count(self) == 0) {
            // Nobody waits: a later Join() finds the thread gone and
            // returns at once, which is right, as this is its last step.
            it->second.detach();
            fThreads.erase(it);
            return;
        }
        fFinished.insert(self);
    }
    fCondition.notify_all();
}

void ThreadRegistry::Join(std::thread::id id) {
    assert(id != std::this_thread::get_id());
    std::thread thread;
    {
        std::unique_lock<std::mutex> lock(fLock);
        if (fThreads.count(id) == 0)
            return;
        auto awaited = fAwaited.insert(id);
        fCondition.wait(lock, [&] { return fThreads.count(id) == 0 || fFinished.count(id) != 0; });
        fAwaited.erase(awaited);
        auto it = fThreads.find(id);
        if (it == fThreads.end())
            return;
        thread = std::move(it->second);
        fThreads.erase(it);
        fFinished.erase(id);
    }
    thread.join();
}

}  // namespace kit
