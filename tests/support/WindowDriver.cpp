/*
 * Finds an application window's counterpart on the offscreen display, feeds it input, and reads
 * its state and pixels back. The display and the application know a window by different handles,
 * so title and frame are matched to pair a BWindow with a display id. A driver looks that id up
 * once; input then goes through _Inject to the display and, unless the caller opts out, through
 * Sync, which posts a task to the window's own thread and blocks until that task reports back.
 */
#include "WindowDriver.h"

#include "Completion.h"
#include "LooperCall.h"

#include <Application.h>

#include "app/LooperAccess.h"
#include "app/MessagePort.h"

namespace kit::test {

OffscreenDisplay* Offscreen() {
    return dynamic_cast<OffscreenDisplay*>(GetDisplay());
}

display_window_id DisplayIdOf(const BWindow* window) {
    OffscreenDisplay* display = Offscreen();
    if (display == nullptr || window == nullptr)
        return -1;
    const std::string title = window->Title();
    const BRect frame = window->Frame();
    // The display has the window in its own pixels, `scale` to each of the
    // window's.
    const int32 scale = display->Scale();
    display_window_id found = -1;
    for (const OffscreenDisplay::WindowInfo& info : display->Windows()) {
        const WindowRequest& shown = info.request;
        // The edges of a BRect are inclusive, hence the + 1: a frame from 10 to 109 has an
        // IntegerWidth of 99 but covers 100 pixels, so at scale 2 it matches x 20 and width 200.
        // The cast comes before the multiplication, so a left edge of 10.5 also gives 20, not 21.
        if (shown.title != title || shown.x != (int32)frame.left * scale ||
            shown.y != (int32)frame.top * scale ||
            shown.width != (frame.IntegerWidth() + 1) * scale ||
            shown.height != (frame.IntegerHeight() + 1) * scale)
            continue;
        // A second match ends the search with -1, so a caller never gets an arbitrary one of two
        // lookalikes.
        if (found >= 0)
            return -1;
        found = info.id;
    }
    return found;
}

BWindow* FindWindow(const std::string& title) {
    if (be_app == nullptr)
        return nullptr;
    for (int32 i = 0; BWindow* window = be_app->WindowAt(i); i++) {
        if (title == window->Title())
            return window;
    }
    return nullptr;
}

BWindow* WaitForWindow(const std::string& title, Timeout timeout) {
    OffscreenDisplay* display = Offscreen();
    if (display == nullptr || be_app == nullptr)
        return nullptr;
    display_window_id id = display->WaitForWindow(title, timeout);
    if (id < 0)
        return nullptr;
    // The display gives only an id, so each application window is mapped to its own id and
    // compared. A window whose title and frame are shared gives -1 and cannot match. The timeout
    // bounds the wait above, not this single pass.
    for (int32 i = 0; BWindow* window = be_app->WindowAt(i); i++) {
        if (DisplayIdOf(window) == id)
            return window;
    }
    return nullptr;
}

namespace {

// A key event for `bytes` with `modifiers` held.
InputEvent KeyEvent(InputEvent::Type type, const std::string& bytes, uint32 modifiers) {
    InputEvent event;
    event.type = type;
    event.bytes = bytes;
    event.modifiers = modifiers;
    return event;
}

}  // namespace

// The id is kept from here on, so later changes of title or frame do not matter to the driver. A
// window not yet on the display leaves -1 for the driver's whole life.
WindowDriver::WindowDriver(BWindow* window)
    : fWindow(window), fDisplay(Offscreen()), fId(DisplayIdOf(window)) {}

std::optional<OffscreenDisplay::WindowInfo> WindowDriver::Info() const {
    OffscreenDisplay::WindowInfo info;
    if (fDisplay == nullptr || !fDisplay->FindWindow(fId, &info))
        return std::nullopt;
    return info;
}

namespace {

// On the window's thread: once nothing else is queued there, paints what is
// dirty and tells the waiter. Until then it queues itself again, behind what
// the window was sent meanwhile (a button's message to its window, say).
void WhenIdle(BWindow* window, const std::function<void()>& notify) {
    // A window that keeps posting to itself never reaches the paint below; the waiter then leaves
    // by its timeout.
    if (!window->MessageQueue()->IsEmpty()) {
        LooperAccess::Port(window)->PostTask([window, notify] { WhenIdle(window, notify); });
        return;
    }
    // Painting comes before the notice, or the waiter could read pixels from before the change.
    window->UpdateIfNeeded();
    notify();
}

}  // namespace

bool WindowDriver::Sync(Timeout timeout) {
    Completion completion;
    std::function<void()> notify = completion.Notifier();
    BWindow* window = fWindow;
    // The task captures the window and the notifier but not the driver, since it may still run
    // after the wait has timed out.
    status_t status = Post(window, [window, notify] { WhenIdle(window, notify); });
    // Drops this function's own copy, so during the wait only the queued task and its successors
    // hold the notifier.
    notify = nullptr;
    return status == B_OK && completion.Wait(timeout) == Completion::Result::Done;
}

bool WindowDriver::_Inject(const InputEvent& event, bool sync) {
    if (fDisplay == nullptr || fDisplay->Inject(fId, event) != B_OK)
        return false;
    // Without sync, true means only that the display took the event, not that the window handled
    // it.
    return !sync || Sync();
}

bool WindowDriver::MouseDown(BPoint where, uint32 buttons, int32 clicks) {
    InputEvent event;
    event.type = InputEvent::Type::MouseDown;
    event.x = where.x;
    event.y = where.y;
    event.buttons = buttons;
    event.clicks = clicks;
    return _Inject(event);
}

bool WindowDriver::MouseUp(BPoint where, uint32 buttons) {
    InputEvent event;
    event.type = InputEvent::Type::MouseUp;
    event.x = where.x;
    event.y = where.y;
    event.buttons = buttons;
    return _Inject(event);
}

bool WindowDriver::MouseMove(BPoint where, uint32 buttons) {
    InputEvent event;
    event.type = InputEvent::Type::MouseMoved;
    event.x = where.x;
    event.y = where.y;
    event.buttons = buttons;
    return _Inject(event);
}

bool WindowDriver::Click(BPoint where, uint32 buttons, int32 clicks) {
    // Each half waits on its own, so a click can take up to two timeouts. If the press fails, no
    // release is sent.
    return MouseDown(where, buttons, clicks) && MouseUp(where, 0);
}

bool WindowDriver::KeyDownWithoutWaiting(const std::string& bytes, uint32 modifiers) {
    return _Inject(KeyEvent(InputEvent::Type::KeyDown, bytes, modifiers), false);
}

bool WindowDriver::ClickWithoutWaiting(BPoint where) {
    InputEvent release;
    release.type = InputEvent::Type::MouseUp;
    release.x = where.x;
    release.y = where.y;
    // The press is still waited for; only the release returns at once.
    return MouseDown(where) && _Inject(release, false);
}

bool WindowDriver::Wheel(BPoint where, float deltaY) {
    InputEvent event;
    event.type = InputEvent::Type::Wheel;
    event.x = where.x;
    event.y = where.y;
    event.wheelY = deltaY;
    return _Inject(event);
}

bool WindowDriver::KeyDown(const std::string& bytes, uint32 modifiers) {
    return _Inject(KeyEvent(InputEvent::Type::KeyDown, bytes, modifiers));
}

bool WindowDriver::KeyUp(const std::string& bytes, uint32 modifiers) {
    return _Inject(KeyEvent(InputEvent::Type::KeyUp, bytes, modifiers));
}

bool WindowDriver::Key(const std::string& bytes, uint32 modifiers) {
    return KeyDown(bytes, modifiers) && KeyUp(bytes, modifiers);
}

bool WindowDriver::Tab(bool shift) {
    return Key("\t", shift ? B_SHIFT_KEY : 0);
}

bool WindowDriver::Close() {
    InputEvent event;
    event.type = InputEvent::Type::CloseRequested;
    return _Inject(event, false);
}

std::optional<rgb_color> WindowDriver::Pixel(int32 x, int32 y) const {
    rgb_color color;
    // The coordinates are passed on as given, without the scale that DisplayIdOf applies.
    if (fDisplay == nullptr || fDisplay->ReadPixel(fId, x, y, &color) != B_OK)
        return std::nullopt;
    return color;
}

bool WindowDriver::WritePng(const std::string& path) const {
    return fDisplay != nullptr && fDisplay->WritePng(fId, path) == B_OK;
}

}  // namespace kit::test
