// The key listeners that the bridge registers with the toolkit (a screen
// reader's, through the accessibility bus), and keys offered to them.
#ifndef KIT_ACCESSIBILITY_BRIDGE_BRIDGE_KEYS_H
#define KIT_ACCESSIBILITY_BRIDGE_BRIDGE_KEYS_H

#include "accessibility/AccessibleTree.h"

#include <atk/atk.h>

namespace kit::bridge {

// ATK's registration of a key listener; on the bridge's thread.
guint AddKeyListener(AtkKeySnoopFunc listener, gpointer data);
void RemoveKeyListener(guint id);

// Whether any key listener is registered. From any thread.
bool AnyKeyListener();

// Offers `key` to every listener on the bridge's thread (`context`) and
// waits for their verdict, bounded; true when one consumed it.
bool OfferKey(GMainContext* context, const AccessibleKey& key);

}  // namespace kit::bridge

#endif
