/*
 * Each call reads straight through to the looper's own port or state, and takes no lock here.
 */
#include "app/LooperAccess.h"

namespace kit {

std::shared_ptr<MessagePort> LooperAccess::Port(const BLooper* looper) {
    return looper->fPort;
}

bool LooperAccess::IsRunning(const BLooper* looper) {
    return looper->_IsRunning();
}

bool LooperAccess::IsLooperThread(const BLooper* looper) {
    return looper->_IsLooperThread();
}

}  // namespace kit
