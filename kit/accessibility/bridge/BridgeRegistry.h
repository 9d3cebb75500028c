// Waiting for the desktop to know the application.
#ifndef KIT_ACCESSIBILITY_BRIDGE_BRIDGE_REGISTRY_H
#define KIT_ACCESSIBILITY_BRIDGE_BRIDGE_REGISTRY_H

namespace kit::bridge {

// Calls `then` on the bridge's thread once the registry has taken the
// application in among the desktop's and the bridge has had the registry's
// answer to which events have listeners: before that, the bridge drops
// every event, and a screen reader would not know whose it was. Call it
// right after the bridge's start, on its thread. Without a registry, `then`
// never comes: there is no one to tell.
void AfterBridgeRegistered(void (*then)());

}  // namespace kit::bridge

#endif
