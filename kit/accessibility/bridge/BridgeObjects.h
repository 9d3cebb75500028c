// The tree's nodes as ATK objects, for the ATK bridge to publish.
//
// Every function here runs on the bridge's thread: ATK and the bridge are
// used from that thread only. An object is made the first time a node is
// asked for, and kept until the node is gone.
#ifndef KIT_ACCESSIBILITY_BRIDGE_BRIDGE_OBJECTS_H
#define KIT_ACCESSIBILITY_BRIDGE_BRIDGE_OBJECTS_H

#include "accessibility/AccessibleTree.h"

#include <atk/atk.h>

namespace kit::bridge {

// The tree that every object reads; set once, before any object is made.
void SetTree(AccessibleTree* tree);
AccessibleTree* Tree();

// The object for `id` (borrowed: the table keeps it), made now if needed;
// null for kNoAccessible or a node that is gone.
AtkObject* ObjectFor(AccessibleId id);
// The object for `id` if it was made, else null.
AtkObject* MadeObjectFor(AccessibleId id);
// The node is gone: its object, if any, becomes defunct and leaves the table.
void Forget(AccessibleId id);

AccessibleId IdOf(AtkObject* object);

}  // namespace kit::bridge

#endif
