// The kit's events, carried over to the bridge's thread and told to the
// desktop as ATK signals.
#ifndef KIT_ACCESSIBILITY_BRIDGE_BRIDGE_EVENTS_H
#define KIT_ACCESSIBILITY_BRIDGE_BRIDGE_EVENTS_H

#include "accessibility/AccessibleTree.h"

#include <glib.h>

namespace kit::bridge {

// Queues each event on `context`, whose thread tells it.
class BridgeEvents final : public AccessibleEvents {
public:
    explicit BridgeEvents(GMainContext* context) : fContext(context) {}

    void WindowsChanged() override;
    void Gone(AccessibleId id) override;
    void WindowActivated(AccessibleId window, bool active) override;
    void Focused(AccessibleId id) override;
    void SelectionChanged(AccessibleId id) override;
    // What is on screen now, as if it had just appeared: the windows, the
    // active one and its focus. For the bridge's start, when the windows
    // were shown before it.
    void AnnounceScreen();
    bool WantsKeys() override;
    bool Key(const AccessibleKey& key) override;

private:
    enum class Kind { WindowsChanged, Gone, Activated, Deactivated, Focused, SelectionChanged };
    struct Event {
        Kind kind;
        AccessibleId id;
    };

    void _Queue(Kind kind, AccessibleId id);
    static gboolean _Tell(gpointer data);

    GMainContext* fContext;
};

}  // namespace kit::bridge

#endif
