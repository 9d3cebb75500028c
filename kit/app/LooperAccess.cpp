#include "app/LooperAccess.h"

#include "app/MessagePort.h"

namespace kit {

std::shared_ptr<MessagePort> LooperAccess::Port(const BLooper* looper) {
    return looper->fPort;
}

status_t LooperAccess::PostTask(BLooper* looper, std::function<void()> task) {
    return looper->fPort->PostTask(std::move(task));
}

bool LooperAccess::IsRunning(const BLooper* looper) {
    return looper->_IsRunning();
}

bool LooperAccess::IsLooperThread(const BLooper* looper) {
    return looper->_IsLooperThread();
}

}  // namespace kit
