/*
 * Answers an accessibility bridge's questions about the program's windows, views, list rows and
 * alert texts, and passes the interface kit's reports on to it as events. A node gets its id when
 * it is first handed out or reported; two maps, id to node and key to id, change together under
 * fMutex. A query finds its node through Locked, which keeps the window locked while parents,
 * children and properties are read afresh from the live views. The window's lock comes before
 * fMutex, so fMutex is released before waiting for a window. When a window or view goes, its nodes
 * are forgotten and their ids find nothing.
 */
#include "accessibility/AccessibleViews.h"

#include "graphics/ValidUtf8.h"
#include "interface/AlertView.h"
#include "interface/AppModality.h"
#include "server/Display.h"
#include "support/OneLine.h"

#include <Alert.h>
#include <Button.h>
#include <Control.h>
#include <ListView.h>
#include <Message.h>
#include <PictureButton.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <StringItem.h>
#include <View.h>
#include <Window.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace kit {

namespace {

// How long one attempt to lock a window waits, and all attempts together: a
// window busy for longer is left out of the answer rather than hanging the
// bridge (and with it every assistive technology reading the desktop).
constexpr bigtime_t kLockAttempt = 10000;
// An attempt is 10000 microseconds, 10 ms, so a busy window gets up to about 200 tries. The limit
// is checked after a failed try, so at least one is made and the total may run over by about one
// attempt.
constexpr std::chrono::seconds kLockPatience{2};

// Keys of fIds: a window, a view, a row of a list and an alert's text.
constexpr int32_t kWindowKey = -1;
// The keys are negative because a row uses its index, 0 or more, in the same place. An alert's
// text and its view share a view pointer, and the key alone tells them apart.
constexpr int32_t kViewKey = -2;
constexpr int32_t kAlertTextKey = -3;

// Rounds down before scaling, so that a position lands on a whole platform pixel: 10.7 at scale 2
// gives 20, not 21. floor also rounds negative positions down, where a plain cast would go towards
// zero: -0.5 becomes -1, then -2.
int32_t DevicePixels(float platformPixels, int32_t scale) {
    return (int32_t)std::floor(platformPixels) * scale;
}

// `screen`, a rectangle in the platform's screen coordinates, in the
// screen's device pixels; where the display cannot tell where windows are
// (Wayland), in the units of `window`'s surface and from its corner, as
// toolkits there report them.
void SetExtents(BRect screen, BWindow* window, AccessibleInfo* info) {
    Display* display = GetDisplay();
    int32_t scale = std::max<int32_t>(1, display != nullptr ? display->Scale() : 1);
    if (display != nullptr && !display->KnowsWindowPlaces()) {
        // Moves the rectangle from screen to window coordinates: a view at 110, 70 in a window at
        // 100, 50 is reported at 10, 20. The window's own frame comes out at 0, 0.
        screen.OffsetBy(-window->Frame().left, -window->Frame().top);
        scale = 1;
    }
    info->x = DevicePixels(screen.left, scale);
    info->y = DevicePixels(screen.top, scale);
    // A BRect includes its last pixel, so its width is one less than the pixels it covers: 0 to 99
    // has an IntegerWidth of 99 and is reported as 100, or 200 at scale 2.
    info->width = (screen.IntegerWidth() + 1) * scale;
    info->height = (screen.IntegerHeight() + 1) * scale;
}

// An alert's face is left out of the tree as a view. _ParentOf and _ChildrenOf must both ask this,
// or a button's parent would not list the button among its children.
bool IsAlertFace(BView* view) {
    return dynamic_cast<AlertView*>(view) != nullptr;
}

// While a modal window is up, the others take no input: assistive technology
// cannot act on them either, as the mouse cannot.
bool TakesInput(BWindow* window) {
    // A modal window passes this test even while another modal window is up. The calls that act on
    // views check it; those that only read do not, so a window behind a dialog can still be read.
    return window->IsModal() || !ModalWindowUp();
}

bool IsWindowShown(BWindow* window) {
    return !window->IsHidden();
}

// Copies `text` as the tree's text calls do; returns its whole length.
size_t CopyOut(const std::string& text, char* buffer, size_t size) {
    // With a size of 0 nothing is written, and the call just tells the length. Otherwise one byte
    // is kept for the nul: "Volume" with a size of 4 leaves "Vol" and returns 6, which tells the
    // caller that the text was cut.
    if (size > 0) {
        const size_t copied = std::min(size - 1, text.size());
        memcpy(buffer, text.data(), copied);
        buffer[copied] = '\0';
    }
    return text.size();
}

// A command as its sender's programmer wrote it: four characters in quotes
// ('abcd') where that is how it reads, else its number.
std::string CommandName(uint32 what) {
    std::string code;
    // Takes the highest byte first, so the characters read in the order they were written:
    // 0x61626364 gives 'abcd'.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = (char)((what >> shift) & 0xff);
        // One byte outside printable ASCII turns the whole answer into the number: the command 5
        // starts with a zero byte and reads as 5.
        if (c < 0x20 || c > 0x7e)
            return std::to_string(what);
        code += c;
    }
    return "'" + code + "'";
}

}  // namespace

// Holds the lock of a node's window, once the node is found alive.
class AccessibleViews::Locked {
public:
    // Leaves the object false when the id is unknown, the window has gone or it stayed busy too
    // long. Callers test for that before using node(), since fNode may be filled in even when no
    // lock was taken.
    Locked(AccessibleViews& views, AccessibleId id) {
        std::shared_ptr<WindowEntry> entry;
        {
            // Covers just the lookup and the copy. Holding fMutex while waiting for the window
            // would deadlock with a thread that has the window's lock and calls _Id or _Forget.
            std::lock_guard<std::mutex> lock(views.fMutex);
            auto found = views.fNodes.find(id);
            if (found == views.fNodes.end())
                return;
            fNode = found->second;
            entry = fNode.entry;
        }
        const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
        // Each round holds the gate for one short attempt, because WindowGone needs the gate to
        // mark the window dead. It sets closing first, which keeps this loop from starting another
        // round.
        while (!entry->closing.load()) {
            std::lock_guard<std::mutex> gate(entry->gate);
            // The window pointer may be used only while alive is true and the gate is held; after
            // that, the window's own lock has to protect it.
            if (!entry->alive)
                return;
            if (entry->window->LockWithTimeout(kLockAttempt) == B_OK) {
                // The view may have gone while this waited for the window,
                // and another taken its place in memory. It went under the
                // window's lock, so the node is forgotten by now.
                if (!views._Knows(id)) {
                    entry->window->Unlock();
                    return;
                }
                fWindow = entry->window;
                return;
            }
            if (std::chrono::steady_clock::now() > deadline)
                return;
        }
    }
    // Unlocks at the end of the caller's scope, so whatever a method reads through the node must
    // be copied out before then.
    ~Locked() {
        if (fWindow != nullptr)
            fWindow->Unlock();
    }
    // A copy would unlock the window a second time.
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

    explicit operator bool() const { return fWindow != nullptr; }
    const Node& node() const { return fNode; }

private:
    // A copy of the map's node, with its own share of the window's entry, so it stays usable even
    // if the map drops the node.
    Node fNode{};
    BWindow* fWindow = nullptr;
};

void AccessibleViews::SetEvents(AccessibleEvents* events) {
    // Stored before the call below, so that reports from other threads can already reach the
    // bridge. The call itself announces the windows that were shown before there was anyone to
    // tell.
    fEvents.store(events, std::memory_order_release);
    if (events != nullptr)
        events->WindowsChanged();
}

void AccessibleViews::SetApplicationName(std::string name) {
    std::lock_guard<std::mutex> lock(fMutex);
    fApplicationName = std::move(name);
}

// The function is kept for the first WindowShown after this call, and runs on the thread that
// makes that report.
void AccessibleViews::SetFirstShown(std::function<void()> firstShown) {
    std::lock_guard<std::mutex> lock(fMutex);
    fFirstShown = std::move(firstShown);
}

// #pragma mark - Reports from the interface kit

void AccessibleViews::WindowShown(BWindow* window) {
    std::function<void()> firstShown;
    {
        std::lock_guard<std::mutex> lock(fMutex);
        fWindows.push_back(std::make_shared<WindowEntry>(window));
        // Swapping with an empty function takes the callback out under the mutex, so it runs once
        // even if two windows are shown at the same time.
        std::swap(firstShown, fFirstShown);
    }
    // Called after fMutex is released: the callback may call back into this object, as
    // StartServing does with SetApplicationName, and would then wait for the mutex forever.
    if (firstShown)
        firstShown();
    if (AccessibleEvents* events = _Events())
        events->WindowsChanged();
}

// Does nothing for a window that was not reported as shown, or whose end was already reported.
void AccessibleViews::WindowGone(BWindow* window) {
    std::shared_ptr<WindowEntry> entry;
    {
        std::lock_guard<std::mutex> lock(fMutex);
        auto found = std::find_if(fWindows.begin(), fWindows.end(),
                                  [&](const auto& e) { return e->window == window; });
        if (found == fWindows.end())
            return;
        entry = *found;
        // Taken off the list first, so that _Entry and ChildAt stop handing the window out while
        // the steps below retire it.
        fWindows.erase(found);
    }
    // Set before asking for the gate, so that a waiting Locked gives up after its current attempt.
    // Once alive is false, later callers that still hold the entry leave the window pointer alone.
    entry->closing.store(true);
    {
        std::lock_guard<std::mutex> gate(entry->gate);
        entry->alive = false;
    }
    // Matches by entry, so the window's own node, its views, rows and alert text all go together.
    // The entry's memory lasts until the last node or caller lets go of it.
    _Forget([&](const Node& node) { return node.entry == entry; });
    if (AccessibleEvents* events = _Events())
        events->WindowsChanged();
}

void AccessibleViews::ViewDetached(BView* view) {
    // Rows and an alert's text carry the view they belong to, so detaching a list also forgets its
    // rows. This has to happen under the window's lock, because Locked relies on it when it checks
    // the id again.
    _Forget([&](const Node& node) { return node.kind != Kind::Window && node.view == view; });
}

void AccessibleViews::WindowActivated(BWindow* window, bool active) {
    AccessibleEvents* events = _Events();
    if (events == nullptr)
        return;
    std::shared_ptr<WindowEntry> entry = _Entry(window);
    if (!entry)
        return;
    events->WindowActivated(_Id({Kind::Window, entry, nullptr, kWindowKey}), active);
    // The focus is reported after the activation because FocusChanged says nothing while a window
    // is inactive; this tells the bridge where the focus is by now.
    if (active && window->CurrentFocus() != nullptr)
        events->Focused(_Id({Kind::View, entry, window->CurrentFocus(), kViewKey}));
}

void AccessibleViews::FocusChanged(BWindow* window, BView* view) {
    AccessibleEvents* events = _Events();
    // A focus that is cleared, or that moves inside an inactive window, is not reported.
    // WindowActivated makes up for the second case.
    if (events == nullptr || view == nullptr || !window->IsActive())
        return;
    if (std::shared_ptr<WindowEntry> entry = _Entry(window))
        events->Focused(_Id({Kind::View, entry, view, kViewKey}));
}

void AccessibleViews::SelectionChanged(BView* list) {
    AccessibleEvents* events = _Events();
    if (events == nullptr || list->Window() == nullptr)
        return;
    if (std::shared_ptr<WindowEntry> entry = _Entry(list->Window()))
        events->SelectionChanged(_Id({Kind::View, entry, list, kViewKey}));
}

bool AccessibleViews::WantsKeys() {
    AccessibleEvents* events = _Events();
    return events != nullptr && events->WantsKeys();
}

bool AccessibleViews::KeyOffered(const BMessage& message) {
    AccessibleEvents* events = _Events();
    if (events == nullptr)
        return false;
    // Zeroed first: a field the message lacks stays 0, and the text is empty unless it is filled
    // in below.
    AccessibleKey key = {};
    key.pressed = message.what == B_KEY_DOWN || message.what == B_UNMAPPED_KEY_DOWN;
    int32 value = 0;
    if (message.FindInt32("kit:keysym", &value) == B_OK)
        key.symbol = static_cast<uint32_t>(value);
    if (message.FindInt32("key", &value) == B_OK)
        key.code = static_cast<uint32_t>(value);
    if (message.FindInt32("kit:key_state", &value) == B_OK)
        key.state = static_cast<uint32_t>(value);
    if (message.FindInt32("kit:key_time", &value) == B_OK)
        key.time = static_cast<uint32_t>(value);
    // The text a key types; the platform's codes for other keys (arrows,
    // Enter) are no text.
    const char* bytes = nullptr;
    // The cast matters for text beyond ASCII: its UTF-8 bytes are 0x80 or more, which a signed
    // char would hold as negative and so fail the test. At most 15 bytes are copied, and the
    // zeroed last byte ends the string.
    if (message.FindString("bytes", &bytes) == B_OK &&
        static_cast<unsigned char>(bytes[0]) >= 0x20 && bytes[0] != 0x7f)
        strncpy(key.text, bytes, sizeof(key.text) - 1);
    return events->Key(key);
}

// #pragma mark - Bookkeeping

AccessibleId AccessibleViews::_Id(const Node& node) {
    // Callers must not hold fMutex, which is taken here. The same window, view and key give the
    // same id until _Forget removes them.
    std::lock_guard<std::mutex> lock(fMutex);
    // For a list's row 3 the key is the entry, the list and 3; for the list itself, the entry, the
    // list and kViewKey. A row's id therefore stands for a position, not for an item. The stored
    // node keeps the entry alive, so no other entry can have its address while the key is in use.
    const auto key = std::make_tuple(static_cast<const void*>(node.entry.get()),
                                     static_cast<const void*>(node.view), node.row);
    auto found = fIds.find(key);
    if (found != fIds.end())
        return found->second;
    const AccessibleId id = fNextId++;
    fIds.emplace(key, id);
    fNodes.emplace(id, node);
    return id;
}

bool AccessibleViews::_Knows(AccessibleId id) {
    std::lock_guard<std::mutex> lock(fMutex);
    return fNodes.find(id) != fNodes.end();
}

// Null for a window that is not on the list of shown ones; the reports then stay silent instead of
// making a node for it.
std::shared_ptr<AccessibleViews::WindowEntry> AccessibleViews::_Entry(BWindow* window) {
    std::lock_guard<std::mutex> lock(fMutex);
    for (const auto& entry : fWindows) {
        if (entry->window == window)
            return entry;
    }
    return nullptr;
}

// `gone` runs with fMutex held, so it must compare only, and not call anything that takes the
// mutex.
void AccessibleViews::_Forget(const std::function<bool(const Node&)>& gone) {
    std::vector<AccessibleId> forgotten;
    {
        std::lock_guard<std::mutex> lock(fMutex);
        for (auto it = fNodes.begin(); it != fNodes.end();) {
            if (gone(it->second)) {
                forgotten.push_back(it->first);
                // The key is rebuilt from the node, so this must come before the node is erased. A
                // key left behind would make _Id return an id that fNodes no longer knows.
                fIds.erase(std::make_tuple(static_cast<const void*>(it->second.entry.get()),
                                           static_cast<const void*>(it->second.view),
                                           it->second.row));
                it = fNodes.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Told after the mutex is released, from the list collected above, so that the bridge's code
    // does not run under fMutex.
    if (AccessibleEvents* events = _Events()) {
        for (AccessibleId id : forgotten)
            events->Gone(id);
    }
}

// #pragma mark - The tree, under the window's lock

AccessibleId AccessibleViews::_ParentOf(const Node& node) {
    switch (node.kind) {
        case Kind::Window:
            return kApplicationAccessible;
        case Kind::View:
            // A view on an alert's face answers with the window as its parent, skipping the face,
            // to match _ChildrenOf.
            if (BView* parent = node.view->Parent(); parent != nullptr && !IsAlertFace(parent))
                return _Id({Kind::View, node.entry, parent, kViewKey});
            return _Id({Kind::Window, node.entry, nullptr, kWindowKey});
        case Kind::Row:
            return _Id({Kind::View, node.entry, node.view, kViewKey});
        case Kind::AlertText:
            return _Id({Kind::Window, node.entry, nullptr, kWindowKey});
    }
    return kNoAccessible;
}

// Builds nodes without giving them ids, so counting the children of a long list adds nothing to
// the maps. The order is the one ChildAt and indexInParent use, so all three agree.
std::vector<AccessibleViews::Node> AccessibleViews::_ChildrenOf(const Node& node) {
    std::vector<Node> children;
    auto addViews = [&](int32_t count, const std::function<BView*(int32_t)>& at) {
        for (int32_t i = 0; i < count; i++) {
            BView* view = at(i);
            if (!IsAlertFace(view)) {
                children.push_back({Kind::View, node.entry, view, kViewKey});
                continue;
            }
            // An alert's face is the alert itself: its text and buttons are
            // the alert's children.
            children.push_back({Kind::AlertText, node.entry, view, kAlertTextKey});
            // A face with two buttons adds three children in its place: the text, then the
            // buttons.
            for (int32_t j = 0; j < view->CountChildren(); j++)
                children.push_back({Kind::View, node.entry, view->ChildAt(j), kViewKey});
        }
    };
    switch (node.kind) {
        case Kind::Window: {
            BWindow* window = node.entry->window;
            addViews(window->CountChildren(), [&](int32_t i) { return window->ChildAt(i); });
            break;
        }
        case Kind::View:
            // A list answers with its rows instead of its child views, and ends here.
            if (auto* list = dynamic_cast<BListView*>(node.view)) {
                for (int32_t i = 0; i < list->CountItems(); i++)
                    children.push_back({Kind::Row, node.entry, list, i});
                break;
            }
            addViews(node.view->CountChildren(), [&](int32_t i) { return node.view->ChildAt(i); });
            break;
        case Kind::Row:
        case Kind::AlertText:
            break;
    }
    return children;
}

std::string AccessibleViews::_NameOf(const Node& node) {
    std::string name;
    switch (node.kind) {
        case Kind::Window:
            name = OneLine(node.entry->window->Title());
            break;
        case Kind::View:
            if (auto* control = dynamic_cast<BControl*>(node.view)) {
                name = control->Label() != nullptr ? control->Label() : "";
                // A button that shows a picture only is known by its view's
                // name.
                if (name.empty() && control->Name() != nullptr)
                    name = control->Name();
            } else if (dynamic_cast<BListView*>(node.view) != nullptr &&
                       node.view->Name() != nullptr) {
                name = node.view->Name();
            }
            break;
        case Kind::Row: {
            auto* list = static_cast<BListView*>(node.view);
            // Rows are named when their item is a BStringItem. An index past the end gives a null
            // item, which fails the cast as well, and the name stays empty.
            if (auto* item = dynamic_cast<BStringItem*>(list->ItemAt(node.row)))
                name = item->Text() != nullptr ? item->Text() : "";
            break;
        }
        case Kind::AlertText:
            name = static_cast<AlertView*>(node.view)->Text();
            break;
    }
    // The bus carries UTF-8 only.
    return ValidUtf8(name.data(), name.size());
}

std::string AccessibleViews::_DescriptionOf(const Node& node) {
    // A control without a label (a picture button) is known by its view's
    // name alone, which may not say what it does: what it does is send its
    // command to its target.
    auto* control = node.kind == Kind::View ? dynamic_cast<BControl*>(node.view) : nullptr;
    // An empty label counts as none. A control whose command is 'OPEN' is then described as "Sends
    // 'OPEN'"; one with a label or without a message gets no description.
    if (control == nullptr || (control->Label() != nullptr && control->Label()[0] != '\0') ||
        control->Message() == nullptr)
        return "";
    return "Sends " + CommandName(control->Message()->what);
}

void AccessibleViews::_Describe(const Node& node, AccessibleInfo* info) {
    *info = AccessibleInfo{};
    // _ParentOf also gives the parent an id and a place in fNodes, which the lookup near the end
    // depends on.
    info->parent = _ParentOf(node);
    BWindow* window = node.entry->window;
    const bool windowShown = IsWindowShown(window);
    switch (node.kind) {
        case Kind::Window:
            if (dynamic_cast<BAlert*>(window) != nullptr)
                info->role = AccessibleRole::Alert;
            else if (window->IsModal())
                info->role = AccessibleRole::Dialog;
            else
                info->role = AccessibleRole::Frame;
            info->states = kAccessibleEnabled;
            if (windowShown)
                info->states |= kAccessibleShowing | kAccessibleVisible;
            if (window->IsActive())
                info->states |= kAccessibleActive;
            if (window->IsModal())
                info->states |= kAccessibleModal;
            SetExtents(window->Frame(), window, info);
            break;
        case Kind::View: {
            BView* view = node.view;
            info->role = AccessibleRole::Panel;
            info->states = kAccessibleEnabled;
            if (auto* control = dynamic_cast<BControl*>(view)) {
                if (dynamic_cast<BButton*>(view) != nullptr ||
                    dynamic_cast<BPictureButton*>(view) != nullptr) {
                    info->role = AccessibleRole::PushButton;
                    info->actionCount = 1;
                }
                if (!control->IsEnabled())
                    info->states &= ~kAccessibleEnabled;
            } else if (dynamic_cast<BListView*>(view) != nullptr) {
                info->role = AccessibleRole::List;
                info->selection = true;
            } else if (dynamic_cast<BScrollView*>(view) != nullptr) {
                info->role = AccessibleRole::ScrollPane;
            } else if (auto* bar = dynamic_cast<BScrollBar*>(view)) {
                info->role = AccessibleRole::ScrollBar;
                float minimum = 0, maximum = 0, small = 0, big = 0;
                bar->GetRange(&minimum, &maximum);
                bar->GetSteps(&small, &big);
                info->hasValue = true;
                info->value = bar->Value();
                info->minimumValue = minimum;
                info->maximumValue = maximum;
                info->valueStep = small;
            }
            if ((view->Flags() & B_NAVIGABLE) != 0)
                info->states |= kAccessibleFocusable;
            // A window remembers its focus view while inactive, so both conditions are needed to
            // keep one focused view across the program's windows.
            if (view->IsFocus() && window->IsActive())
                info->states |= kAccessibleFocused;
            if (windowShown && !view->IsHidden())
                info->states |= kAccessibleShowing | kAccessibleVisible;
            SetExtents(view->ConvertToScreen(view->Bounds()), window, info);
            break;
        }
        case Kind::Row: {
            auto* list = static_cast<BListView*>(node.view);
            info->role = AccessibleRole::ListItem;
            // Every row counts as visible, but showing is added below only when its frame meets
            // the list's bounds, so a row scrolled out of sight is visible and not showing.
            info->states = kAccessibleEnabled | kAccessibleSelectable | kAccessibleVisible;
            if (list->IsItemSelected(node.row))
                info->states |= kAccessibleSelected;
            const BRect row = list->ItemFrame(node.row);
            if (windowShown && !list->IsHidden() && row.Intersects(list->Bounds()))
                info->states |= kAccessibleShowing;
            SetExtents(list->ConvertToScreen(row), window, info);
            break;
        }
        case Kind::AlertText: {
            auto* alertView = static_cast<AlertView*>(node.view);
            info->role = AccessibleRole::Label;
            info->states = kAccessibleEnabled | kAccessibleVisible | kAccessibleMultiLine;
            if (windowShown)
                info->states |= kAccessibleShowing;
            // Covers the text's area instead of the whole face, which also holds the buttons.
            const BRect text(AlertView::kTextLeft, AlertView::kTextTop,
                             alertView->Bounds().right - AlertView::kMargin,
                             alertView->TextBottom());
            SetExtents(alertView->ConvertToScreen(text), window, info);
            break;
        }
    }
    const std::vector<Node> children = _ChildrenOf(node);
    info->childCount = (int32_t)children.size();
    // Stays -1 when the node is not found among its siblings.
    info->indexInParent = -1;
    // A window's siblings are the entries of fWindows, and its parent, the application, has no
    // node to look up, so it is handled apart and returns.
    if (node.kind == Kind::Window) {
        std::lock_guard<std::mutex> lock(fMutex);
        for (size_t i = 0; i < fWindows.size(); i++) {
            if (fWindows[i] == node.entry)
                info->indexInParent = (int32_t)i;
        }
        return;
    }
    Node parent{};
    {
        std::lock_guard<std::mutex> lock(fMutex);
        parent = fNodes.at(info->parent);
    }
    const std::vector<Node> siblings = _ChildrenOf(parent);
    for (size_t i = 0; i < siblings.size(); i++) {
        // Compared by kind, view and row, since the siblings have just been built and carry no
        // ids.
        if (siblings[i].kind == node.kind && siblings[i].view == node.view &&
            siblings[i].row == node.row)
            info->indexInParent = (int32_t)i;
    }
}

// #pragma mark - AccessibleTree

bool AccessibleViews::Describe(AccessibleId id, AccessibleInfo* info) {
    // The application belongs to no window, so it is answered without Locked. Its children are the
    // windows shown at the moment.
    if (id == kApplicationAccessible) {
        *info = AccessibleInfo{};
        info->role = AccessibleRole::Application;
        info->states = kAccessibleEnabled;
        info->indexInParent = -1;
        std::lock_guard<std::mutex> lock(fMutex);
        info->childCount = (int32_t)fWindows.size();
        return true;
    }
    Locked locked(*this, id);
    if (!locked)
        return false;
    _Describe(locked.node(), info);
    return true;
}

size_t AccessibleViews::Name(AccessibleId id, char* buffer, size_t size) {
    std::string name;
    if (id == kApplicationAccessible) {
        std::lock_guard<std::mutex> lock(fMutex);
        name = fApplicationName;
    } else {
        Locked locked(*this, id);
        if (!locked)
            return 0;
        name = _NameOf(locked.node());
    }
    return CopyOut(name, buffer, size);
}

size_t AccessibleViews::Description(AccessibleId id, char* buffer, size_t size) {
    Locked locked(*this, id);
    if (!locked)
        return 0;
    const std::string description = _DescriptionOf(locked.node());
    return CopyOut(ValidUtf8(description.data(), description.size()), buffer, size);
}

AccessibleId AccessibleViews::ChildAt(AccessibleId id, int32_t index) {
    if (index < 0)
        return kNoAccessible;
    if (id == kApplicationAccessible) {
        std::shared_ptr<WindowEntry> entry;
        {
            std::lock_guard<std::mutex> lock(fMutex);
            if ((size_t)index >= fWindows.size())
                return kNoAccessible;
            entry = fWindows[index];
        }
        // _Id takes fMutex itself, hence the inner block that has released it by now. The entry is
        // held by a shared pointer, so it outlives a WindowGone in between.
        return _Id({Kind::Window, entry, nullptr, kWindowKey});
    }
    Locked locked(*this, id);
    if (!locked)
        return kNoAccessible;
    const std::vector<Node> children = _ChildrenOf(locked.node());
    // The cast is sound because negative indices were turned away at the top.
    if ((size_t)index >= children.size())
        return kNoAccessible;
    return _Id(children[index]);
}

// The single action is number 0. It is refused while a modal window blocks this one, and for a
// disabled control, as a click would be.
bool AccessibleViews::DoAction(AccessibleId id, int32_t action) {
    Locked locked(*this, id);
    if (!locked || action != 0 || locked.node().kind != Kind::View ||
        !TakesInput(locked.node().entry->window))
        return false;
    auto* control = dynamic_cast<BControl*>(locked.node().view);
    if (control == nullptr || !control->IsEnabled())
        return false;
    OperateControl(control);
    return true;
}

bool AccessibleViews::GrabFocus(AccessibleId id) {
    Locked locked(*this, id);
    if (!locked || !TakesInput(locked.node().entry->window))
        return false;
    const Node& node = locked.node();
    if (node.kind == Kind::Window) {
        node.entry->window->Activate();
        return true;
    }
    if (node.kind != Kind::View || (node.view->Flags() & B_NAVIGABLE) == 0)
        return false;
    // The focus is set before the window is activated, so that WindowActivated finds this view as
    // the current focus when it reports.
    node.view->MakeFocus(true);
    node.entry->window->Activate();
    return true;
}

bool AccessibleViews::SetChildSelected(AccessibleId id, int32_t index, bool selected) {
    Locked locked(*this, id);
    if (!locked || locked.node().kind != Kind::View || !TakesInput(locked.node().entry->window))
        return false;
    auto* list = dynamic_cast<BListView*>(locked.node().view);
    // Checked here because the list may have changed since the caller learned its row count.
    if (list == nullptr || index < 0 || index >= list->CountItems())
        return false;
    if (selected) {
        list->Select(index);
        // Brings the selected row into view, so that the screen follows what the assistive
        // technology chose.
        list->ScrollToSelection();
    } else {
        list->Deselect(index);
    }
    return true;
}

bool AccessibleViews::ClearSelection(AccessibleId id) {
    Locked locked(*this, id);
    if (!locked || locked.node().kind != Kind::View || !TakesInput(locked.node().entry->window))
        return false;
    auto* list = dynamic_cast<BListView*>(locked.node().view);
    if (list == nullptr)
        return false;
    list->DeselectAll();
    return true;
}

int32_t AccessibleViews::SelectedChildren(AccessibleId id, int32_t* indices, int32_t count) {
    Locked locked(*this, id);
    if (!locked || locked.node().kind != Kind::View)
        return 0;
    auto* list = dynamic_cast<BListView*>(locked.node().view);
    if (list == nullptr)
        return 0;
    int32_t selected = 0;
    // CurrentSelection(i) gives the row of the i-th selected item and a negative number after the
    // last. Counting goes on when the array is full: with five rows selected and a count of 3,
    // three indices are written and 5 is returned.
    for (int32_t i = 0; list->CurrentSelection(i) >= 0; i++) {
        if (selected < count)
            indices[selected] = list->CurrentSelection(i);
        selected++;
    }
    return selected;
}

}  // namespace kit
