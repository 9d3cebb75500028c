// Kit-internal access to a looper: its port, and running work on its thread.
#ifndef KIT_APP_LOOPER_ACCESS_H
#define KIT_APP_LOOPER_ACCESS_H

#include <Looper.h>

#include <functional>
#include <memory>

namespace kit {

class MessagePort;

class LooperAccess {
public:
    static std::shared_ptr<MessagePort> Port(const BLooper* looper);
    // Queues `task` to run on the looper's thread, after what is queued.
    static status_t PostTask(BLooper* looper, std::function<void()> task);
    static bool IsRunning(const BLooper* looper);
    static bool IsLooperThread(const BLooper* looper);
};

}  // namespace kit

#endif
