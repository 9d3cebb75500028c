#include "BridgeKeys.h"

#include <cstring>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace kit::bridge {

namespace {

// How long a key waits for the listeners' verdict. The bridge asks the
// registry, which asks the screen reader, each with a time-out of its own;
// a key is not held back longer than that, should either hang.
constexpr std::chrono::milliseconds kVerdictPatience(3000);

// On the bridge's thread. Never destroyed: that thread may still use them
// while the process exits.
std::map<guint, std::pair<AtkKeySnoopFunc, gpointer>>& sListeners =
    *new std::map<guint, std::pair<AtkKeySnoopFunc, gpointer>>;
guint sNextListener = 1;
std::atomic<int> sListenerCount{0};

// A key on its way to the listeners, and their verdict on the way back.
struct Offer {
    AccessibleKey key;
    std::mutex lock;
    std::condition_variable decided;
    bool done = false;
    bool consumed = false;
};

gboolean Tell(gpointer data) {
    auto& offer = *static_cast<std::shared_ptr<Offer>*>(data);
    const AccessibleKey& key = offer->key;
    AtkKeyEventStruct event = {};
    event.type = key.pressed ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
    event.state = key.state;
    event.keyval = key.symbol;
    event.string = const_cast<gchar*>(key.text);
    event.length = static_cast<gint>(strlen(key.text));
    event.keycode = static_cast<guint16>(key.code);
    event.timestamp = key.time;
    bool consumed = false;
    // A listener may remove itself (or another) while it is called.
    const auto listeners = sListeners;
    for (const auto& [id, listener] : listeners)
        consumed = listener.first(&event, listener.second) != 0 || consumed;
    std::lock_guard<std::mutex> guard(offer->lock);
    offer->done = true;
    offer->consumed = consumed;
    offer->decided.notify_all();
    return G_SOURCE_REMOVE;
}

}  // namespace

guint AddKeyListener(AtkKeySnoopFunc listener, gpointer data) {
    const guint id = sNextListener++;
    sListeners[id] = {listener, data};
    sListenerCount.store(static_cast<int>(sListeners.size()), std::memory_order_release);
    return id;
}

void RemoveKeyListener(guint id) {
    sListeners.erase(id);
    sListenerCount.store(static_cast<int>(sListeners.size()), std::memory_order_release);
}

bool AnyKeyListener() {
    return sListenerCount.load(std::memory_order_acquire) > 0;
}

bool OfferKey(GMainContext* context, const AccessibleKey& key) {
    if (!AnyKeyListener())
        return false;
    auto offer = std::make_shared<Offer>();
    offer->key = key;
    g_main_context_invoke_full(
        context, G_PRIORITY_HIGH, Tell, new std::shared_ptr<Offer>(offer),
        [](gpointer data) { delete static_cast<std::shared_ptr<Offer>*>(data); });
    std::unique_lock<std::mutex> lock(offer->lock);
    offer->decided.wait_for(lock, kVerdictPatience, [&] { return offer->done; });
    return offer->done && offer->consumed;
}

}  // namespace kit::bridge
