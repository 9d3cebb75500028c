#include "LooperCall.h"

#include "Completion.h"

#include "app/LooperAccess.h"
#include "app/MessagePort.h"

#include <cstdio>
#include <cstdlib>

namespace kit::test {

status_t Post(BLooper* looper, std::function<void()> task) {
    return LooperAccess::Port(looper)->PostTask(std::move(task));
}

bool RunOn(BLooper* looper, const std::function<void()>& function, Timeout timeout) {
    if (!LooperAccess::IsRunning(looper)) {
        looper->Lock();
        function();
        looper->Unlock();
        return true;
    }
    if (LooperAccess::IsLooperThread(looper)) {
        function();
        return true;
    }
    Completion completion;
    std::function<void()> notify = completion.Notifier();
    status_t status = Post(looper, [function, notify] {
        function();
        notify();
    });
    notify = nullptr;
    if (status != B_OK)
        return false;
    switch (completion.Wait(timeout)) {
        case Completion::Result::Done:
            return true;
        case Completion::Result::Dropped:
            return false;
        case Completion::Result::TimedOut:
            break;
    }
    // The function may still run later and reach into the caller's frame,
    // which is gone by then: there is no safe way on.
    fprintf(stderr, "kit::test::RunOn: the looper did not get to the call in %lld ms\n",
            (long long)timeout.count());
    abort();
}

}  // namespace kit::test
