// The kit's views as an AccessibleTree: what the bridge module reads, and
// what the interface kit's hooks report, passed on to the module's events.
//
// Nodes are numbered as the module first asks for them or an event names
// them, and forgotten when their view or window goes. Every read or action
// takes the node's window's lock; a window that keeps its lock longer than
// a bounded wait is reported as having nothing to say, so that the bridge's
// thread never hangs on a busy window.
#ifndef KIT_ACCESSIBILITY_ACCESSIBLE_VIEWS_H
#define KIT_ACCESSIBILITY_ACCESSIBLE_VIEWS_H

#include "accessibility/AccessibleTree.h"
#include "interface/AccessibilityHooks.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace kit {

class AccessibleViews final : public AccessibleTree, public AccessibilityHooks {
public:
    AccessibleViews() = default;

    // Where events go once the bridge runs; null until then.
    void SetEvents(AccessibleEvents* events);
    // Called once, by the first window shown, on that window's thread.
    void SetFirstShown(std::function<void()> firstShown);
    // The application's name, read while the application is sure to exist.
    void SetApplicationName(std::string name);

    // AccessibilityHooks
    void WindowShown(BWindow* window) override;
    void WindowGone(BWindow* window) override;
    void ViewDetached(BView* view) override;
    void WindowActivated(BWindow* window, bool active) override;
    void FocusChanged(BWindow* window, BView* view) override;
    void SelectionChanged(BView* list) override;
    bool WantsKeys() override;
    bool KeyOffered(const BMessage& key) override;

    // AccessibleTree
    bool Describe(AccessibleId id, AccessibleInfo* info) override;
    size_t Name(AccessibleId id, char* buffer, size_t size) override;
    size_t Description(AccessibleId id, char* buffer, size_t size) override;
    AccessibleId ChildAt(AccessibleId id, int32_t index) override;
    bool DoAction(AccessibleId id, int32_t action) override;
    bool GrabFocus(AccessibleId id) override;
    bool SetChildSelected(AccessibleId id, int32_t index, bool selected) override;
    bool ClearSelection(AccessibleId id) override;
    int32_t SelectedChildren(AccessibleId id, int32_t* indices, int32_t count) override;

private:
    enum class Kind { Window, View, Row, AlertText };
    // A shown window, as long as the bridge may reach it.
    struct WindowEntry {
        explicit WindowEntry(BWindow* w) : window(w) {}
        BWindow* window;
        std::mutex gate;  // held while locking the window
        std::atomic<bool> closing{false};
        bool alive = true;  // under gate
    };
    struct Node {
        Kind kind;
        std::shared_ptr<WindowEntry> entry;
        BView* view;  // the view; a row's list; an alert text's view
        int32_t row;
    };
    class Locked;

    // The node's id, numbered now if it has none (takes fMutex).
    AccessibleId _Id(const Node& node);
    // Whether the node is still there (takes fMutex).
    bool _Knows(AccessibleId id);
    std::shared_ptr<WindowEntry> _Entry(BWindow* window);
    // Forgets the nodes for which `gone` holds, and tells the bridge.
    void _Forget(const std::function<bool(const Node&)>& gone);
    // Under the node's window's lock.
    AccessibleId _ParentOf(const Node& node);
    std::vector<Node> _ChildrenOf(const Node& node);
    std::string _NameOf(const Node& node);
    std::string _DescriptionOf(const Node& node);
    void _Describe(const Node& node, AccessibleInfo* info);
    AccessibleEvents* _Events() const { return fEvents.load(std::memory_order_acquire); }

    std::mutex fMutex;
    AccessibleId fNextId = kApplicationAccessible + 1;
    std::map<AccessibleId, Node> fNodes;
    std::map<std::tuple<const void*, const void*, int32_t>, AccessibleId> fIds;
    std::vector<std::shared_ptr<WindowEntry>> fWindows;  // on screen, in the order they came
    std::function<void()> fFirstShown;
    std::string fApplicationName;
    std::atomic<AccessibleEvents*> fEvents{nullptr};
};

}  // namespace kit

#endif
