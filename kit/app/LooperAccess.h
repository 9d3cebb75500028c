// Kit-internal access to a looper, for the messenger, the application and
// alerts: its port (post to it from any thread), whether its loop runs, and
// whether the calling thread is the looper's own.
#ifndef KIT_APP_LOOPER_ACCESS_H
#define KIT_APP_LOOPER_ACCESS_H

#include <Looper.h>

#include <memory>

namespace kit {

class MessagePort;

class LooperAccess {
public:
    static std::shared_ptr<MessagePort> Port(const BLooper* looper);
    static bool IsRunning(const BLooper* looper);
    static bool IsLooperThread(const BLooper* looper);
};

}  // namespace kit

#endif
