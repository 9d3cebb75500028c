#include "BridgeEvents.h"

#include "BridgeKeys.h"
#include "BridgeObjects.h"
#include "BridgeRegistry.h"

#include <atk/atk.h>

#include <algorithm>
#include <map>
#include <vector>

namespace kit::bridge {

namespace {

// What the desktop was last told, on the bridge's thread. Never destroyed:
// that thread may still use them while the process exits.
std::vector<AccessibleId>& sWindows = *new std::vector<AccessibleId>;
AccessibleId sFocused = kNoAccessible;
std::map<AccessibleId, std::vector<int32_t>>& sSelections =
    *new std::map<AccessibleId, std::vector<int32_t>>;
// Windows whose nodes are gone, kept (a reference each) until the
// application is told that they left, which names them.
std::map<AccessibleId, AtkObject*>& sLeavingWindows = *new std::map<AccessibleId, AtkObject*>;

std::vector<AccessibleId> CurrentWindows() {
    std::vector<AccessibleId> windows;
    AccessibleInfo info;
    if (!Tree()->Describe(kApplicationAccessible, &info))
        return windows;
    for (int32_t i = 0; i < info.childCount; i++) {
        const AccessibleId id = Tree()->ChildAt(kApplicationAccessible, i);
        if (id != kNoAccessible)
            windows.push_back(id);
    }
    return windows;
}

void TellWindowsChanged() {
    AtkObject* application = ObjectFor(kApplicationAccessible);
    const std::vector<AccessibleId> now = CurrentWindows();
    for (size_t i = sWindows.size(); i-- > 0;) {
        if (std::find(now.begin(), now.end(), sWindows[i]) != now.end())
            continue;
        AtkObject* window = MadeObjectFor(sWindows[i]);
        auto leaving = sLeavingWindows.find(sWindows[i]);
        if (window == nullptr && leaving != sLeavingWindows.end())
            window = leaving->second;
        if (window != nullptr)
            g_signal_emit_by_name(window, "destroy");
        g_signal_emit_by_name(application, "children-changed::remove", (guint)i, window);
        if (leaving != sLeavingWindows.end()) {
            g_object_unref(leaving->second);
            sLeavingWindows.erase(leaving);
        }
    }
    for (size_t i = 0; i < now.size(); i++) {
        if (std::find(sWindows.begin(), sWindows.end(), now[i]) != sWindows.end())
            continue;
        AtkObject* window = ObjectFor(now[i]);
        if (window == nullptr)
            continue;
        g_signal_emit_by_name(application, "children-changed::add", (guint)i, window);
        g_signal_emit_by_name(window, "create");
    }
    sWindows = now;
}

void TellFocused(AccessibleId id) {
    AtkObject* object = ObjectFor(id);
    if (object == nullptr)
        return;
    if (sFocused != id) {
        if (AtkObject* previous = MadeObjectFor(sFocused))
            atk_object_notify_state_change(previous, ATK_STATE_FOCUSED, FALSE);
    }
    sFocused = id;
    atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    atk_focus_tracker_notify(object);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

void TellSelectionChanged(AccessibleId id) {
    AtkObject* list = ObjectFor(id);
    if (list == nullptr)
        return;
    std::vector<int32_t> now(8);
    int32_t count = Tree()->SelectedChildren(id, now.data(), (int32_t)now.size());
    now.resize(std::clamp<int32_t>(count, 0, (int32_t)now.size()));
    std::vector<int32_t>& before = sSelections[id];
    auto tell = [&](int32_t index, gboolean selected) {
        if (AtkObject* row = ObjectFor(Tree()->ChildAt(id, index)))
            atk_object_notify_state_change(row, ATK_STATE_SELECTED, selected);
    };
    for (int32_t index : before) {
        if (std::find(now.begin(), now.end(), index) == now.end())
            tell(index, FALSE);
    }
    for (int32_t index : now) {
        if (std::find(before.begin(), before.end(), index) == before.end())
            tell(index, TRUE);
    }
    before = now;
    g_signal_emit_by_name(list, "selection-changed");
    // In a list that has the focus, the selected row is where the user is,
    // as a toolkit's list reports its cursor row, so that each move of the
    // selection is said whatever key made it.
    if (id == sFocused && !now.empty()) {
        if (AtkObject* row = ObjectFor(Tree()->ChildAt(id, now.front())))
            g_signal_emit_by_name(list, "active-descendant-changed", row);
    }
}

void TellGone(AccessibleId id) {
    if (sFocused == id)
        sFocused = kNoAccessible;
    if (std::find(sWindows.begin(), sWindows.end(), id) != sWindows.end()) {
        if (AtkObject* window = MadeObjectFor(id))
            sLeavingWindows.emplace(id, ATK_OBJECT(g_object_ref(window)));
    }
    sSelections.erase(id);
    Forget(id);
}

void TellActivated(AccessibleId id, bool active) {
    AtkObject* window = ObjectFor(id);
    if (window == nullptr)
        return;
    atk_object_notify_state_change(window, ATK_STATE_ACTIVE, active);
    g_signal_emit_by_name(window, active ? "activate" : "deactivate");
}

// The focused node at or under `id`, depth first; kNoAccessible for none.
AccessibleId FocusedUnder(AccessibleId id, int depth = 0) {
    AccessibleInfo info;
    if (depth > 16 || !Tree()->Describe(id, &info))
        return kNoAccessible;
    if (info.states & kAccessibleFocused)
        return id;
    for (int32_t i = 0; i < info.childCount; i++) {
        if (AccessibleId focused = FocusedUnder(Tree()->ChildAt(id, i), depth + 1))
            return focused;
    }
    return kNoAccessible;
}

// As a toolkit tells of a window it maps: the window activated, then the
// focus in it, so that a screen reader says where the user is.
void TellScreen() {
    TellWindowsChanged();
    for (AccessibleId window : sWindows) {
        AccessibleInfo info;
        if (!Tree()->Describe(window, &info) || !(info.states & kAccessibleActive))
            continue;
        TellActivated(window, true);
        if (AccessibleId focused = FocusedUnder(window); focused != window && focused != 0)
            TellFocused(focused);
    }
}

}  // namespace

void BridgeEvents::AnnounceScreen() {
    // The bridge sends an event only to those who listen, and learns who
    // does from the registry as it starts.
    AfterBridgeRegistered(TellScreen);
}

void BridgeEvents::WindowsChanged() {
    _Queue(Kind::WindowsChanged, kNoAccessible);
}

void BridgeEvents::Gone(AccessibleId id) {
    _Queue(Kind::Gone, id);
}

void BridgeEvents::WindowActivated(AccessibleId window, bool active) {
    _Queue(active ? Kind::Activated : Kind::Deactivated, window);
}

void BridgeEvents::Focused(AccessibleId id) {
    _Queue(Kind::Focused, id);
}

void BridgeEvents::SelectionChanged(AccessibleId id) {
    _Queue(Kind::SelectionChanged, id);
}

bool BridgeEvents::WantsKeys() {
    return AnyKeyListener();
}

bool BridgeEvents::Key(const AccessibleKey& key) {
    return OfferKey(fContext, key);
}

void BridgeEvents::_Queue(Kind kind, AccessibleId id) {
    g_main_context_invoke_full(fContext, G_PRIORITY_DEFAULT, _Tell, new Event{kind, id},
                               [](gpointer data) { delete static_cast<Event*>(data); });
}

gboolean BridgeEvents::_Tell(gpointer data) {
    const Event& event = *static_cast<Event*>(data);
    switch (event.kind) {
        case Kind::WindowsChanged:
            TellWindowsChanged();
            break;
        case Kind::Gone:
            TellGone(event.id);
            break;
        case Kind::Activated:
        case Kind::Deactivated:
            TellActivated(event.id, event.kind == Kind::Activated);
            break;
        case Kind::Focused:
            TellFocused(event.id);
            break;
        case Kind::SelectionChanged:
            TellSelectionChanged(event.id);
            break;
    }
    return G_SOURCE_REMOVE;
}

}  // namespace kit::bridge
