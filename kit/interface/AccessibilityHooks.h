// What the interface kit tells assistive technology, without knowing it.
//
// The accessibility layer sits above the interface kit. When a program is
// linked with it, it installs its hooks here (before main runs), and the
// windows and views report what a screen reader must hear about. Without
// hooks, every report is one load of a null pointer.
//
// Each report is made by the thread that holds the window's lock (the
// window's own thread, mostly), and must not block: the hooks only note the
// change and pass it on.
#ifndef KIT_INTERFACE_ACCESSIBILITY_HOOKS_H
#define KIT_INTERFACE_ACCESSIBILITY_HOOKS_H

class BMessage;
class BView;
class BWindow;

namespace kit {

class AccessibilityHooks {
public:
    virtual ~AccessibilityHooks() = default;

    // The window is on screen (its first frame has been shown).
    virtual void WindowShown(BWindow* window) = 0;
    // The window is being deleted; nothing of it may be touched afterwards.
    virtual void WindowGone(BWindow* window) = 0;
    // The view left its window.
    virtual void ViewDetached(BView* view) = 0;
    // The window became active or inactive.
    virtual void WindowActivated(BWindow* window, bool active) = 0;
    // The window's focus moved to `view` (null: to no view).
    virtual void FocusChanged(BWindow* window, BView* view) = 0;
    // A list view's selection changed.
    virtual void SelectionChanged(BView* list) = 0;

    // Whether assistive technology listens to keys now: then every key is
    // offered to it before the window handles it. Cheap, from any thread.
    virtual bool WantsKeys() = 0;
    // Offers a key message (B_KEY_DOWN, B_UNMAPPED_KEY_UP, ...) to the key
    // listeners and waits, bounded, for their verdict: true when one of them
    // consumed the key, which the window then drops. Called without any
    // window's lock, as the listeners may read the windows meanwhile.
    virtual bool KeyOffered(const BMessage& key) = 0;
};

// Installs the hooks (one set for the process, never removed).
void SetAccessibilityHooks(AccessibilityHooks* hooks);

// The installed hooks, or null.
AccessibilityHooks* GetAccessibilityHooks();

}  // namespace kit

#endif
