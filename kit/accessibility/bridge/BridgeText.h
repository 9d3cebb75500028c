// AtkText for a node whose name is its text (an alert's message), so that
// it can be read by character, word, sentence and line.
#ifndef KIT_ACCESSIBILITY_BRIDGE_BRIDGE_TEXT_H
#define KIT_ACCESSIBILITY_BRIDGE_BRIDGE_TEXT_H

#include <glib.h>

namespace kit::bridge {

// The interface's init function, for g_type_add_interface_static.
void TextInit(gpointer iface, gpointer data);

}  // namespace kit::bridge

#endif
