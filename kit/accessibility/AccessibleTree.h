// The view tree as assistive technology sees it, across the line between the
// kit and the bridge module that speaks to the desktop's accessibility bus.
//
// The module is loaded only when the session asks for accessibility, so the
// program does not pay for the bridge's libraries otherwise. The two sides
// share no code and no C++ runtime objects: only this header's plain types
// and virtual calls.
//
// Threads: the module calls the tree from its own thread; the tree takes each
// window's lock to read or act on its views. The kit calls the events from
// the thread that holds a window's lock; the module only queues them for its
// own thread, and never blocks there.
#ifndef KIT_ACCESSIBILITY_ACCESSIBLE_TREE_H
#define KIT_ACCESSIBILITY_ACCESSIBLE_TREE_H

#include <cstddef>
#include <cstdint>

namespace kit {

// A node of the tree: the application, a window, a view, a row of a list or
// the text of an alert. Ids are never reused; 0 is no node.
using AccessibleId = uint64_t;
constexpr AccessibleId kNoAccessible = 0;
constexpr AccessibleId kApplicationAccessible = 1;

enum class AccessibleRole : int32_t {
    Application,
    Frame,
    Alert,
    Dialog,
    Panel,
    ScrollPane,
    ScrollBar,
    List,
    ListItem,
    PushButton,
    Label,
};

enum AccessibleState : uint32_t {
    kAccessibleEnabled = 1u << 0,  // enabled and sensitive
    kAccessibleFocusable = 1u << 1,
    kAccessibleFocused = 1u << 2,
    kAccessibleSelectable = 1u << 3,
    kAccessibleSelected = 1u << 4,
    kAccessibleShowing = 1u << 5,
    kAccessibleVisible = 1u << 6,
    kAccessibleActive = 1u << 7,
    kAccessibleModal = 1u << 8,
    kAccessibleMultiLine = 1u << 9,
};

struct AccessibleInfo {
    AccessibleRole role;
    uint32_t states;  // AccessibleState bits
    AccessibleId parent;
    int32_t indexInParent;
    int32_t childCount;
    int32_t actionCount;  // "click" for buttons
    bool selection;       // offers the selection of its children
    // A value within a range (a scroll bar's), in the view's own units.
    bool hasValue;
    double value, minimumValue, maximumValue, valueStep;
    // On the screen, in device pixels.
    int32_t x, y, width, height;
};

class AccessibleTree {
public:
    // False when the node is gone.
    virtual bool Describe(AccessibleId id, AccessibleInfo* info) = 0;
    // Copies the name (UTF-8, nul-terminated, cut to `size`); returns its
    // whole length in bytes, or 0 when there is none or the node is gone.
    virtual size_t Name(AccessibleId id, char* buffer, size_t size) = 0;
    // What the node does, where its name does not say: copied as Name is.
    virtual size_t Description(AccessibleId id, char* buffer, size_t size) = 0;
    virtual AccessibleId ChildAt(AccessibleId id, int32_t index) = 0;

    virtual bool DoAction(AccessibleId id, int32_t action) = 0;
    virtual bool GrabFocus(AccessibleId id) = 0;
    // The selection of a node's children (a list's rows).
    virtual bool SetChildSelected(AccessibleId id, int32_t index, bool selected) = 0;
    virtual bool ClearSelection(AccessibleId id) = 0;
    // Fills up to `count` indices; returns how many children are selected.
    virtual int32_t SelectedChildren(AccessibleId id, int32_t* indices, int32_t count) = 0;

protected:
    ~AccessibleTree() = default;
};

// A key as the keyboard gave it, for assistive technology's key listeners.
struct AccessibleKey {
    bool pressed;     // else released
    uint32_t symbol;  // the key's symbol (an X keysym)
    uint32_t code;    // its hardware code
    uint32_t state;   // the modifier mask, X's (which ATK takes)
    uint32_t time;    // milliseconds, the display's clock
    char text[16];    // the UTF-8 text it types, nul-terminated; empty for none
};

class AccessibleEvents {
public:
    // A window appeared or left (the application's children changed).
    virtual void WindowsChanged() = 0;
    // The node and everything beneath it are gone.
    virtual void Gone(AccessibleId id) = 0;
    virtual void WindowActivated(AccessibleId window, bool active) = 0;
    // The keyboard focus moved to `id`.
    virtual void Focused(AccessibleId id) = 0;
    // The selection among the node's children changed.
    virtual void SelectionChanged(AccessibleId id) = 0;

    // Whether a key listener is registered now. Cheap, from any thread.
    virtual bool WantsKeys() = 0;
    // Offers the key to the key listeners on the module's thread and waits
    // for their verdict, at most about as long as the bridge waits for them;
    // true when one consumed the key. Called without any window's lock.
    virtual bool Key(const AccessibleKey& key) = 0;

protected:
    ~AccessibleEvents() = default;
};

}  // namespace kit

// The module's entry: connects to the accessibility bus with `tree` as the
// application, and returns where to send the events, or null when the
// bridge cannot start. Then kit_accessibility_bridge_run serves the bus on
// the calling thread, for as long as the process lives.
extern "C" {
typedef kit::AccessibleEvents* (*kit_accessibility_bridge_start_t)(kit::AccessibleTree* tree);
typedef void (*kit_accessibility_bridge_run_t)();
}

#endif
