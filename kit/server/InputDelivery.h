// Input that a display's event thread made for a window, kept until the
// windows' listeners may be called: the display's own lock is let go first,
// since a listener may ask the display for something.
#ifndef KIT_SERVER_INPUT_DELIVERY_H
#define KIT_SERVER_INPUT_DELIVERY_H

#include "server/Display.h"

#include <mutex>
#include <vector>

namespace kit {

struct InputDelivery {
    display_window_id id;
    InputEvent event;
};

// Hands each delivery to the listener of its window, as `listenerOf(id)`
// finds it under `lock` (null once the window is gone), holding
// `dispatchLock` throughout, which a window's destruction takes to wait for a
// call in flight to its listener.
template <class ListenerOf>
void DeliverInput(const std::vector<InputDelivery>& deliveries, std::mutex& lock,
                  std::mutex& dispatchLock, ListenerOf listenerOf) {
    if (deliveries.empty())
        return;
    std::lock_guard<std::mutex> dispatch(dispatchLock);
    for (const InputDelivery& delivery : deliveries) {
        DisplayListener* listener = nullptr;
        {
            std::lock_guard<std::mutex> held(lock);
            listener = listenerOf(delivery.id);
        }
        if (listener != nullptr)
            listener->DisplayInput(delivery.event);
    }
}

}  // namespace kit

#endif
