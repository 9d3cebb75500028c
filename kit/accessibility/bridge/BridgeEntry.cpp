// The module's entry points, and the toolkit's side of ATK: the root object,
// and the event listeners the bridge asks for.
#include "BridgeEvents.h"
#include "BridgeKeys.h"
#include "BridgeObjects.h"

#include <atk-bridge.h>
#include <atk/atk.h>

#include <cstring>
#include <map>
#include <utility>

namespace kit::bridge {

namespace {

AtkObject* GetRoot() {
    return ObjectFor(kApplicationAccessible);
}

const gchar* GetToolkitName() {
    return "Interface Kit";
}

const gchar* GetToolkitVersion() {
    return "1.0";
}

// The bridge listens to "Toolkit:Type:signal" (or "window:signal", the
// window interface's signals) with emission hooks on the signals.
std::map<guint, std::pair<guint, gulong>>& sListeners =
    *new std::map<guint, std::pair<guint, gulong>>;
guint sNextListener = 1;

guint AddGlobalEventListener(GSignalEmissionHook listener, const gchar* eventType) {
    gchar** parts = g_strsplit(eventType, ":", 3);
    const guint count = g_strv_length(parts);
    const char* typeName = nullptr;
    const char* signal = nullptr;
    if (count == 3) {
        typeName = parts[1];
        signal = parts[2];
    } else if (count == 2 && strcmp(parts[0], "window") == 0) {
        typeName = "AtkWindow";
        signal = parts[1];
    }
    guint id = 0;
    const GType type = typeName != nullptr ? g_type_from_name(typeName) : 0;
    if (type != 0) {
        if (G_TYPE_IS_INTERFACE(type))
            g_type_default_interface_ref(type);
        else
            g_type_class_ref(type);
        const guint signalId = g_signal_lookup(signal, type);
        if (signalId != 0) {
            const gulong hook =
                g_signal_add_emission_hook(signalId, 0, listener, g_strdup(eventType), g_free);
            id = sNextListener++;
            sListeners[id] = {signalId, hook};
        }
    }
    g_strfreev(parts);
    return id;
}

void RemoveGlobalEventListener(guint id) {
    auto found = sListeners.find(id);
    if (found == sListeners.end())
        return;
    g_signal_remove_emission_hook(found->second.first, found->second.second);
    sListeners.erase(found);
}

void InstallToolkit() {
    auto* util = ATK_UTIL_CLASS(g_type_class_ref(ATK_TYPE_UTIL));
    util->get_root = GetRoot;
    util->get_toolkit_name = GetToolkitName;
    util->get_toolkit_version = GetToolkitVersion;
    util->add_global_event_listener = AddGlobalEventListener;
    util->remove_global_event_listener = RemoveGlobalEventListener;
    util->add_key_event_listener = AddKeyListener;
    util->remove_key_event_listener = RemoveKeyListener;
}

}  // namespace

}  // namespace kit::bridge

extern "C" __attribute__((visibility("default"))) kit::AccessibleEvents*
kit_accessibility_bridge_start(kit::AccessibleTree* tree) {
    using namespace kit::bridge;
    SetTree(tree);
    InstallToolkit();
    // The bridge serves the bus from the default context, which this thread
    // runs; nothing else in the program uses GLib.
    if (atk_bridge_adaptor_init(nullptr, nullptr) != 0)
        return nullptr;
    // Never destroyed: windows may report while the process exits.
    auto* events = new BridgeEvents(g_main_context_default());
    // The windows came before the bridge: a screen reader hears of them
    // now, as it would have when they were shown.
    events->AnnounceScreen();
    return events;
}

extern "C" __attribute__((visibility("default"))) void kit_accessibility_bridge_run() {
    GMainLoop* loop = g_main_loop_new(g_main_context_default(), FALSE);
    g_main_loop_run(loop);
}
