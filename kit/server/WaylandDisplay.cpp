/*
 * Runs windows on a Wayland compositor: requests from any thread go out under fLock, while one
 * event thread, started by the first ShowWindow, reads what comes back. libwayland calls the C
 * listeners, which forward to member functions; these update the pointer, keyboard and window
 * state and queue input in fPending. EventLoop swaps that queue out and lets the windows'
 * listeners run after fLock is let go, with fDispatchLock held. Opening goes in order: connect,
 * make the wake descriptor, then Start binds the globals. The event handlers run with fLock held
 * and must not take it.
 */
#include "server/WaylandDisplay.h"

#include "server/KeyCodes.h"

#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <libdecor.h>

#include <errno.h>
#include <linux/input-event-codes.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kit {

namespace {

// The display whose event thread this is, if any.
thread_local const WaylandDisplay* sEventThreadOf = nullptr;

// Surface units the compositor counts for one line of a wheel without steps.
constexpr float kAxisUnitsPerLine = 10;

WaylandDisplay* Of(void* data) {
    return static_cast<WaylandDisplay*>(data);
}

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
    Of(data)->Announced(registry, name, interface, version);
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

void OnPing(void*, xdg_wm_base* base, uint32_t serial) {
    // Answered here, on the event thread, so that a busy window's thread is
    // not taken for a hung program.
    xdg_wm_base_pong(base, serial);
}

const xdg_wm_base_listener kWmBaseListener = {OnPing};

void OnSeatCapabilities(void* data, wl_seat*, uint32_t capabilities) {
    Of(data)->SeatCapabilities(capabilities);
}

void OnSeatName(void*, wl_seat*, const char*) {}

const wl_seat_listener kSeatListener = {OnSeatCapabilities, OnSeatName};

// These run inside a roundtrip of Start or a dispatch of EventLoop, both under fLock; locking it
// again would hang, since std::mutex is not recursive. An event without a use still needs an empty
// handler, as libwayland aborts on a null one.
const wl_pointer_listener kPointerListener = {
    .enter = [](void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x,
                wl_fixed_t y) { Of(data)->PointerEnter(serial, surface, x, y); },
    .leave = [](void* data, wl_pointer*, uint32_t,
                wl_surface* surface) { Of(data)->PointerLeave(surface); },
    .motion = [](void* data, wl_pointer*, uint32_t, wl_fixed_t x,
                 wl_fixed_t y) { Of(data)->PointerMotion(x, y); },
    .button = [](void* data, wl_pointer*, uint32_t serial, uint32_t time, uint32_t button,
                 uint32_t state) { Of(data)->PointerButton(serial, time, button, state); },
    .axis = [](void* data, wl_pointer*, uint32_t, uint32_t axis,
               wl_fixed_t value) { Of(data)->PointerAxis(axis, value); },
    .frame = [](void*, wl_pointer*) {},
    .axis_source = [](void*, wl_pointer*, uint32_t) {},
    .axis_stop = [](void*, wl_pointer*, uint32_t, uint32_t) {},
    .axis_discrete = [](void* data, wl_pointer*, uint32_t axis,
                        int32_t discrete) { Of(data)->PointerAxisDiscrete(axis, discrete); },
    .axis_value120 = nullptr,  // not bound: a later version's
};

const wl_keyboard_listener kKeyboardListener = {
    .keymap = [](void* data, wl_keyboard*, uint32_t format, int fd,
                 uint32_t size) { Of(data)->KeyboardKeymap(format, fd, size); },
    .enter = [](void* data, wl_keyboard*, uint32_t serial, wl_surface* surface,
                wl_array*) { Of(data)->KeyboardEnter(serial, surface); },
    .leave = [](void* data, wl_keyboard*, uint32_t,
                wl_surface* surface) { Of(data)->KeyboardLeave(surface); },
    .key = [](void* data, wl_keyboard*, uint32_t serial, uint32_t time, uint32_t key,
              uint32_t state) { Of(data)->KeyboardKey(serial, time, key, state); },
    .modifiers =
        [](void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
           uint32_t locked,
           uint32_t group) { Of(data)->KeyboardModifiers(depressed, latched, locked, group); },
    .repeat_info = [](void* data, wl_keyboard*, int32_t rate,
                      int32_t delay) { Of(data)->KeyboardRepeat(rate, delay); },
};

const wl_output_listener kOutputListener = {
    .geometry = [](void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                   const char*, int32_t) {},
    .mode = [](void* data, wl_output*, uint32_t flags, int32_t width, int32_t height,
               int32_t) { Of(data)->OutputMode(flags, width, height); },
    .done = [](void*, wl_output*) {},
    .scale = [](void* data, wl_output*, int32_t scale) { Of(data)->OutputScale(scale); },
    .name = nullptr,  // not bound: a later version's
    .description = nullptr,
};

void OnTokenDone(void* data, xdg_activation_token_v1* token, const char* value) {
    Of(data)->ActivationToken(token, value);
}

const xdg_activation_token_v1_listener kTokenListener = {OnTokenDone};

// Its reserved members left empty.
libdecor_interface kLibdecorInterface = [] {
    libdecor_interface calls{};
    calls.error = [](libdecor*, libdecor_error, const char* message) {
        fprintf(stderr, "%s: cannot decorate its windows: %s\n", program_invocation_short_name,
                message);
    };
    return calls;
}();

// 0 stands for a button the platform has no bit for, such as a side button; PointerButton then
// drops the event before it touches the window's button state.
uint32 ButtonFromEvdev(uint32_t button) {
    switch (button) {
        case BTN_LEFT:
            return kPrimaryButton;
        case BTN_RIGHT:
            return kSecondaryButton;
        case BTN_MIDDLE:
            return kTertiaryButton;
        default:
            return 0;
    }
}

// The path of the socket at the other end of `fd`, when it has one.
std::string PeerPath(int fd) {
    sockaddr_un address = {};
    socklen_t length = sizeof(address);
    // An unnamed socket's address ends before sun_path and an abstract one's begins with a zero
    // byte; both give an empty string, as does a failed call.
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        address.sun_family != AF_UNIX || length <= offsetof(sockaddr_un, sun_path) ||
        address.sun_path[0] == '\0')
        return "";
    // sun_path need not end in a zero byte, so the search for its end is bounded by the length the
    // kernel reported.
    return std::string(address.sun_path,
                       strnlen(address.sun_path, length - offsetof(sockaddr_un, sun_path)));
}

}  // namespace

// For example wayland-1 with /run/user/1000 gives /run/user/1000/wayland-1, while a name that
// starts with a slash is taken as it is. A null or empty name means wayland-0; a runtime directory
// that is missing or not absolute gives an empty path.
std::string WaylandSocketPath(const char* waylandDisplay, const char* runtimeDir) {
    const std::string name =
        waylandDisplay != nullptr && waylandDisplay[0] != '\0' ? waylandDisplay : "wayland-0";
    if (name[0] == '/')
        return name;
    if (runtimeDir == nullptr || runtimeDir[0] != '/')
        return "";
    std::string path = runtimeDir;
    if (path.back() != '/')
        path += '/';
    return path + name;
}

std::unique_ptr<Display> OpenWaylandDisplay(std::string* error) {
    // Read before connecting, which takes WAYLAND_SOCKET away.
    const bool handed = getenv("WAYLAND_SOCKET") != nullptr;
    const std::string socketPath =
        WaylandSocketPath(getenv("WAYLAND_DISPLAY"), getenv("XDG_RUNTIME_DIR"));
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        if (error != nullptr)
            *error =
                "no Wayland compositor answers there (is it running, and may this user "
                "use it?)";
        return nullptr;
    }
    const int wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0) {
        // Saved at once, because wl_display_disconnect may change errno before the message is put
        // together.
        const int failure = errno;
        wl_display_disconnect(display);
        if (error != nullptr)
            *error = std::string("cannot make an event descriptor: ") + strerror(failure);
        return nullptr;
    }
    // From here the display object owns both the connection and the descriptor: its destructor
    // closes them, so a failed Start below needs no clean-up of its own.
    std::unique_ptr<WaylandDisplay> opened(new WaylandDisplay(display, wakeFd));
    // Programs share a screen with those connected to the same compositor.
    const std::string path = handed ? PeerPath(wl_display_get_fd(display)) : socketPath;
    if (!path.empty())
        opened->fScreen = "wayland:" + path;
    // The launcher's token for the first window; not for programs this one
    // starts.
    if (const char* token = getenv("XDG_ACTIVATION_TOKEN")) {
        opened->fStartupToken = token;
        unsetenv("XDG_ACTIVATION_TOKEN");
    }
    if (!opened->Start(error))
        return nullptr;
    return opened;
}

WaylandDisplay::WaylandDisplay(wl_display* display, int wakeFd)
    : fDisplay(display), fWakeFd(wakeFd) {}

bool WaylandDisplay::Start(std::string* error) {
    std::lock_guard<std::mutex> lock(fLock);
    fRegistry = wl_display_get_registry(fDisplay);
    wl_registry_add_listener(fRegistry, &kRegistryListener, this);
    // The globals, then what the bound ones tell at once (outputs' scales,
    // the seat's devices).
    if (wl_display_roundtrip(fDisplay) < 0 || wl_display_roundtrip(fDisplay) < 0) {
        if (error != nullptr)
            *error = "the Wayland compositor closed the connection";
        return false;
    }
    if (fShell.compositor == nullptr || fShell.shm == nullptr || fShell.wmBase == nullptr) {
        if (error != nullptr)
            *error = "the Wayland compositor offers no desktop windows (xdg-shell)";
        return false;
    }
    // Where the compositor draws no title bars, the program draws its own,
    // with libdecor; without it, windows show undecorated.
    if (fShell.decorations == nullptr) {
        fShell.clientDecorations = libdecor_new(fDisplay, &kLibdecorInterface);
        // Its plugin learns the compositor's globals, then what those tell
        // at once, as the display did above: let go before, it destroys
        // what it never had and crashes.
        if (wl_display_roundtrip(fDisplay) < 0 || wl_display_roundtrip(fDisplay) < 0) {
            if (error != nullptr)
                *error = "the Wayland compositor closed the connection";
            return false;
        }
    }
    fCursor = std::make_unique<WaylandCursor>(fShell.compositor, fShell.shm);
    return true;
}

WaylandDisplay::~WaylandDisplay() {
    assert(sEventThreadOf != this);
    // Set before Wake, as the loop tests fQuitting after poll returns, and without the wake-up
    // poll might wait for ever. A display that showed no window has no thread to join.
    fQuitting = true;
    Wake();
    if (fThread.joinable())
        fThread.join();

    std::lock_guard<std::mutex> lock(fLock);
    // Windows go first, since they were made from the objects released below; libdecor and the
    // cursor follow while the compositor object is still there.
    fWindows.clear();
    if (fShell.clientDecorations != nullptr)
        libdecor_unref(fShell.clientDecorations);
    fCursor.reset();
    if (fPointer != nullptr)
        wl_pointer_release(fPointer);
    if (fKeyboard != nullptr)
        wl_keyboard_release(fKeyboard);
    if (fSeat != nullptr)
        wl_seat_destroy(fSeat);
    for (wl_output* output : fOutputs)
        wl_output_destroy(output);
    for (const auto& [token, id] : fTokens)
        xdg_activation_token_v1_destroy(token);
    if (fActivation != nullptr)
        xdg_activation_v1_destroy(fActivation);
    if (fShell.decorations != nullptr)
        zxdg_decoration_manager_v1_destroy(fShell.decorations);
    if (fShell.fractionalScale != nullptr)
        wp_fractional_scale_manager_v1_destroy(fShell.fractionalScale);
    if (fShell.viewporter != nullptr)
        wp_viewporter_destroy(fShell.viewporter);
    if (fShell.wmBase != nullptr)
        xdg_wm_base_destroy(fShell.wmBase);
    if (fShell.shm != nullptr)
        wl_shm_destroy(fShell.shm);
    if (fShell.compositor != nullptr)
        wl_compositor_destroy(fShell.compositor);
    if (fRegistry != nullptr)
        wl_registry_destroy(fRegistry);
    // Sends the destroy requests queued above before the connection closes.
    wl_display_flush(fDisplay);
    wl_display_disconnect(fDisplay);
    close(fWakeFd);
}

void WaylandDisplay::Announced(wl_registry* registry, uint32_t name, const char* interface,
                               uint32_t version) {
    // Binds the lower of what the compositor offers and what this code handles: with `highest` 5,
    // an offer of 8 gives 5 and an offer of 3 gives 3. Raising `highest` can bring events whose
    // listener entries are null above, on which libwayland aborts.
    auto bind = [&](const wl_interface* type, uint32_t highest) {
        return wl_registry_bind(registry, name, type, std::min(version, highest));
    };
    if (strcmp(interface, wl_compositor_interface.name) == 0) {
        fShell.compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
    } else if (strcmp(interface, wl_shm_interface.name) == 0) {
        fShell.shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
    } else if (strcmp(interface, xdg_wm_base_interface.name) == 0) {
        fShell.wmBase = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 2));
        xdg_wm_base_add_listener(fShell.wmBase, &kWmBaseListener, this);
    } else if (strcmp(interface, zxdg_decoration_manager_v1_interface.name) == 0) {
        fShell.decorations = static_cast<zxdg_decoration_manager_v1*>(
            bind(&zxdg_decoration_manager_v1_interface, 1));
    } else if (strcmp(interface, wp_viewporter_interface.name) == 0) {
        fShell.viewporter = static_cast<wp_viewporter*>(bind(&wp_viewporter_interface, 1));
    } else if (strcmp(interface, wp_fractional_scale_manager_v1_interface.name) == 0) {
        fShell.fractionalScale = static_cast<wp_fractional_scale_manager_v1*>(
            bind(&wp_fractional_scale_manager_v1_interface, 1));
    } else if (strcmp(interface, xdg_activation_v1_interface.name) == 0) {
        fActivation = static_cast<xdg_activation_v1*>(bind(&xdg_activation_v1_interface, 1));
    } else if (strcmp(interface, wl_seat_interface.name) == 0 && fSeat == nullptr) {
        // Just the first seat is taken; a later one fails the null test above and is passed over.
        fSeat = static_cast<wl_seat*>(bind(&wl_seat_interface, 5));
        wl_seat_add_listener(fSeat, &kSeatListener, this);
    } else if (strcmp(interface, wl_output_interface.name) == 0) {
        wl_output* output = static_cast<wl_output*>(bind(&wl_output_interface, 2));
        wl_output_add_listener(output, &kOutputListener, this);
        fOutputs.push_back(output);
    }
}

// May be called again when devices come or go. The null tests keep a repeated announcement from
// making a second pointer or keyboard, whose events would arrive twice.
void WaylandDisplay::SeatCapabilities(uint32_t capabilities) {
    const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    if (pointer && fPointer == nullptr) {
        fPointer = wl_seat_get_pointer(fSeat);
        wl_pointer_add_listener(fPointer, &kPointerListener, this);
    } else if (!pointer && fPointer != nullptr) {
        wl_pointer_release(fPointer);
        fPointer = nullptr;
        fPointerWindow = -1;
    }
    const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    if (keyboard && fKeyboard == nullptr) {
        fKeyboard = wl_seat_get_keyboard(fSeat);
        wl_keyboard_add_listener(fKeyboard, &kKeyboardListener, this);
    } else if (!keyboard && fKeyboard != nullptr) {
        wl_keyboard_release(fKeyboard);
        fKeyboard = nullptr;
        fKeys.Release();
    }
}

void WaylandDisplay::OutputMode(uint32_t flags, int32_t width, int32_t height) {
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        fScreenWidth = std::max(fScreenWidth, width);
        fScreenHeight = std::max(fScreenHeight, height);
    }
}

void WaylandDisplay::OutputScale(int32_t scale) {
    // Windows are drawn for the sharpest screen; the compositor scales them
    // down on the others.
    fScale = std::clamp(std::max(fScale, scale), 1, 16);
}

// #pragma mark - Windows

display_window_id WaylandDisplay::CreateWindow(const WindowRequest& request,
                                               DisplayListener* listener) {
    assert(listener != nullptr);
    assert(request.width > 0 && request.height > 0);
    std::lock_guard<std::mutex> lock(fLock);
    const display_window_id id = fNextId++;
    // Sizes not divisible by the scale are drawn at 1:1.
    const int32 scale = request.width % fScale == 0 && request.height % fScale == 0 ? fScale : 1;
    auto window = std::make_unique<WaylandWindow>(fShell, id, request, scale, listener, &fPending);
    // The parent is held as a plain pointer, which is why DestroyWindow clears it from the
    // children. An id that names no window leaves the new one without a parent.
    if (WaylandWindow* parent = Find(request.transientFor))
        window->SetParent(parent);
    fWindows[id] = std::move(window);
    return id;
}

void WaylandDisplay::ShowWindow(display_window_id id) {
    std::lock_guard<std::mutex> lock(fLock);
    if (WaylandWindow* window = Find(id)) {
        window->Show();
        // Requests sit in libwayland's buffer until flushed, and the event thread may be asleep in
        // poll, so this thread flushes them itself.
        Send();
    }
    // Events matter once a window shows, as on X11; until then they wait in
    // the connection. A launch that hands over to the running instance
    // shows none, and ends without a thread reading them meanwhile.
    std::call_once(fEventThreadStarted, [this] { fThread = std::thread([this] { EventLoop(); }); });
}

void WaylandDisplay::HideWindow(display_window_id id) {
    std::lock_guard<std::mutex> lock(fLock);
    if (WaylandWindow* window = Find(id)) {
        window->Hide();
        Send();
    }
}

void WaylandDisplay::SetTitle(display_window_id id, const std::string& title) {
    std::lock_guard<std::mutex> lock(fLock);
    if (WaylandWindow* window = Find(id)) {
        window->SetTitle(title);
        Send();
    }
}

// There are two ways to ask for the focus. A launch token is spent at once on this window and
// cleared, so the next call takes the other way: request a token, note the window in fTokens, and
// activate it in ActivationToken when the answer comes. Without the activation protocol nothing
// happens.
void WaylandDisplay::ActivateWindow(display_window_id id) {
    std::lock_guard<std::mutex> lock(fLock);
    WaylandWindow* window = Find(id);
    if (window == nullptr || fActivation == nullptr)
        return;
    if (!window->Mapped() && fStartupToken.empty()) {
        // A new window gets the focus as the compositor sees fit; a request
        // without the user's token would only have it ask for attention.
        return;
    }
    if (!fStartupToken.empty()) {
        // The launch's own token: the user asked for this program.
        xdg_activation_v1_activate(fActivation, fStartupToken.c_str(), window->Surface());
        fStartupToken.clear();
    } else {
        // A token of this program's own, for the user's last action in it;
        // the compositor decides whether that earns the focus.
        xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(fActivation);
        xdg_activation_token_v1_add_listener(token, &kTokenListener, this);
        // Stores the id and not the window, which may be destroyed before the token arrives;
        // ActivationToken then finds no window and just destroys the token.
        fTokens[token] = id;
        if (fSeat != nullptr && fLastSerial != 0)
            xdg_activation_token_v1_set_serial(token, fLastSerial, fSeat);
        if (WaylandWindow* focused = Find(fKeyboardWindow))
            xdg_activation_token_v1_set_surface(token, focused->Surface());
        xdg_activation_token_v1_commit(token);
    }
    Send();
}

std::string WaylandDisplay::LaunchToken() const {
    std::lock_guard<std::mutex> lock(fLock);
    return fStartupToken;
}

// Replaces the token that the next successful ActivateWindow spends; an empty one sends that call
// the way of requesting its own.
void WaylandDisplay::UseLaunchToken(const std::string& token) {
    std::lock_guard<std::mutex> lock(fLock);
    fStartupToken = token;
}

void WaylandDisplay::ActivationToken(xdg_activation_token_v1* token, const char* value) {
    auto found = fTokens.find(token);
    if (found != fTokens.end()) {
        if (WaylandWindow* window = Find(found->second))
            xdg_activation_v1_activate(fActivation, value, window->Surface());
        fTokens.erase(found);
    }
    xdg_activation_token_v1_destroy(token);
}

void WaylandDisplay::Present(display_window_id id, cairo_surface_t* surface) {
    std::lock_guard<std::mutex> lock(fLock);
    if (WaylandWindow* window = Find(id)) {
        window->Present(surface);
        Send();
    }
}

// Once the window has left the table, DeliverInput finds no listener for input still queued for
// its id. CreateWindow counts ids upward, so such leftovers do not reach a newer window. The event
// thread skips the wait at the end: when a listener destroys a window, that thread already holds
// fDispatchLock and would wait for itself.
void WaylandDisplay::DestroyWindow(display_window_id id) {
    {
        std::lock_guard<std::mutex> lock(fLock);
        auto found = fWindows.find(id);
        if (found == fWindows.end())
            return;
        // Done before the erase, while the children's pointers to this window can still be
        // compared and cleared.
        for (const auto& [other, window] : fWindows) {
            if (window->Parent() == found->second.get())
                window->SetParent(nullptr);
        }
        fWindows.erase(found);
        if (fPointerWindow == id)
            fPointerWindow = -1;
        if (fKeyboardWindow == id) {
            fKeyboardWindow = -1;
            fKeys.Release();
        }
        Send();
    }
    // Wait for a call to its listener that began before the window left the
    // table; the listener may be gone once this returns.
    if (sEventThreadOf != this)
        std::lock_guard<std::mutex> dispatch(fDispatchLock);
}

void WaylandDisplay::Flush() {
    std::lock_guard<std::mutex> lock(fLock);
    Send();
}

void WaylandDisplay::GetScreenSize(int32* width, int32* height) {
    std::lock_guard<std::mutex> lock(fLock);
    if (fScreenWidth > 0 && fScreenHeight > 0) {
        *width = fScreenWidth;
        *height = fScreenHeight;
    } else {
        Display::GetScreenSize(width, height);
    }
}

// The pointer is good while fLock is held; another thread may destroy the window once it is let
// go. -1 gives null, so callers can pass fPointerWindow or fKeyboardWindow unchecked.
WaylandWindow* WaylandDisplay::Find(display_window_id id) {
    auto found = fWindows.find(id);
    return found == fWindows.end() ? nullptr : found->second.get();
}

// The surface may be null, when it was destroyed here before the event arrived, or belong to
// something other than a window's content; both give -1, for which Post queues nothing.
display_window_id WaylandDisplay::IdOf(wl_surface* surface) const {
    for (const auto& [id, window] : fWindows) {
        if (surface != nullptr && window->Surface() == surface)
            return id;
    }
    return -1;
}

// Queues instead of calling, since the caller holds fLock and a listener may call back into the
// display. EventLoop hands the queue out in the order of posting.
void WaylandDisplay::Post(display_window_id id, const InputEvent& event) {
    if (id >= 0)
        fPending.push_back({id, event});
}

// #pragma mark - Pointer

void WaylandDisplay::PointerAt(wl_fixed_t x, wl_fixed_t y) {
    // Wayland gives surface units in fixed point, while the events carry device pixels: x 10.5 at
    // scale 2 becomes 21. The place is kept for button, wheel and key events, which bring none of
    // their own.
    const WaylandWindow* window = Find(fPointerWindow);
    const float scale = window != nullptr ? window->Scale() : 1;
    fPointerX = static_cast<float>(wl_fixed_to_double(x)) * scale;
    fPointerY = static_cast<float>(wl_fixed_to_double(y)) * scale;
}

void WaylandDisplay::PointerEnter(uint32_t serial, wl_surface* surface, wl_fixed_t x,
                                  wl_fixed_t y) {
    // Set first, because PointerMotion below takes the window and its scale from it.
    fPointerWindow = IdOf(surface);
    WaylandWindow* window = Find(fPointerWindow);
    if (window == nullptr)
        return;
    // Releases may have gone unseen while the pointer was elsewhere, so the button state begins
    // anew.
    window->buttons = 0;
    // The cursor takes a whole scale, so 1.5 shows the picture made for 2. The compositor accepts
    // a cursor against the serial of this enter event.
    fCursor->Show(fPointer, serial, int32_t(std::ceil(window->Scale())));
    PointerMotion(x, y);
}

void WaylandDisplay::PointerLeave(wl_surface*) {
    WaylandWindow* window = Find(fPointerWindow);
    if (window != nullptr) {
        // A place outside the window, so that views see the pointer leave.
        InputEvent event;
        event.type = InputEvent::Type::MouseMoved;
        event.x = -1;
        event.y = -1;
        event.buttons = window->buttons;
        event.modifiers = fKeys.Modifiers();
        Post(fPointerWindow, event);
    }
    fPointerWindow = -1;
}

// Merges a run of moves into one queued event, so a slow listener gets the latest place and not a
// backlog. Just the last entry is replaced, and only for the same window and buttons: move, press,
// move stays three events in that order.
void WaylandDisplay::PointerMotion(wl_fixed_t x, wl_fixed_t y) {
    WaylandWindow* window = Find(fPointerWindow);
    if (window == nullptr)
        return;
    PointerAt(x, y);
    InputEvent event;
    event.type = InputEvent::Type::MouseMoved;
    event.x = fPointerX;
    event.y = fPointerY;
    event.buttons = window->buttons;
    event.modifiers = fKeys.Modifiers();
    // Only the latest of a run of moves matters.
    if (!fPending.empty() && fPending.back().id == fPointerWindow &&
        fPending.back().event.type == InputEvent::Type::MouseMoved &&
        fPending.back().event.buttons == event.buttons)
        fPending.back().event = event;
    else
        Post(fPointerWindow, event);
}

void WaylandDisplay::PointerButton(uint32_t serial, uint32_t time, uint32_t button,
                                   uint32_t state) {
    WaylandWindow* window = Find(fPointerWindow);
    const uint32 which = ButtonFromEvdev(button);
    if (window == nullptr || which == 0)
        return;
    InputEvent event;
    event.x = fPointerX;
    event.y = fPointerY;
    event.modifiers = fKeys.Modifiers();
    if (state == WL_POINTER_BUTTON_STATE_PRESSED) {
        fLastSerial = serial;
        // The mask changes before it is copied into the event, so a press includes its own button
        // and a release does not: with the secondary button held, pressing the primary reports
        // 0x03 and releasing it 0x02.
        window->buttons |= which;
        event.type = InputEvent::Type::MouseDown;
        event.clicks = window->CountClick(which, time, fPointerX, fPointerY);
    } else {
        window->buttons &= ~which;
        event.type = InputEvent::Type::MouseUp;
    }
    event.buttons = window->buttons;
    Post(fPointerWindow, event);
}

void WaylandDisplay::PointerAxisDiscrete(uint32_t axis, int32_t discrete) {
    // Collected for the axis event that follows in the same frame; PointerAxis uses up the count
    // and then ignores the distance.
    if (axis == WL_POINTER_AXIS_VERTICAL_SCROLL)
        fPendingDiscrete += discrete;
}

void WaylandDisplay::PointerAxis(uint32_t axis, wl_fixed_t value) {
    WaylandWindow* window = Find(fPointerWindow);
    if (window == nullptr || axis != WL_POINTER_AXIS_VERTICAL_SCROLL)
        return;
    // A wheel's steps are lines; a touchpad's distance is counted in lines.
    float lines = 0;
    if (fPendingDiscrete != 0) {
        lines = static_cast<float>(fPendingDiscrete);
        fPendingDiscrete = 0;
        fWheelRemainder = 0;
    } else {
        // Distances add up until they make a whole line: 25 units give 2.5, so 2 lines go out and
        // 0.5 stays; 5 more units make 1.0 and send one line. trunc rounds toward zero, so
        // negative distances behave the same way.
        fWheelRemainder += static_cast<float>(wl_fixed_to_double(value)) / kAxisUnitsPerLine;
        lines = std::trunc(fWheelRemainder);
        fWheelRemainder -= lines;
    }
    if (lines == 0)
        return;
    InputEvent event;
    event.type = InputEvent::Type::Wheel;
    event.x = fPointerX;
    event.y = fPointerY;
    event.wheelY = lines;
    event.buttons = window->buttons;
    event.modifiers = fKeys.Modifiers();
    Post(fPointerWindow, event);
}

// #pragma mark - Keyboard

void WaylandDisplay::KeyboardKeymap(uint32_t format, int fd, uint32_t size) {
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
        // The descriptor came with the event and belongs to this program, so an unused one has to
        // be closed or it would leak.
        close(fd);
        return;
    }
    // Each keymap as it comes: keys after it are read with it.
    if (!fKeys.SetKeymap(fd, size))
        fprintf(stderr, "%s: cannot read the compositor's keymap\n", program_invocation_short_name);
}

void WaylandDisplay::KeyboardEnter(uint32_t serial, wl_surface* surface) {
    fLastSerial = serial;
    fKeyboardWindow = IdOf(surface);
    InputEvent event;
    event.type = InputEvent::Type::Activated;
    Post(fKeyboardWindow, event);
}

void WaylandDisplay::KeyboardLeave(wl_surface*) {
    fKeys.Release();
    InputEvent event;
    event.type = InputEvent::Type::Deactivated;
    // Posted before fKeyboardWindow is reset, as the id names the receiver. After DestroyWindow it
    // may already be -1, and nothing is queued.
    Post(fKeyboardWindow, event);
    fKeyboardWindow = -1;
}

void WaylandDisplay::KeyboardKey(uint32_t serial, uint32_t time, uint32_t key, uint32_t state) {
    const bool pressed = state == WL_KEYBOARD_KEY_STATE_PRESSED;
    if (pressed)
        fLastSerial = serial;
    InputEvent event;
    // Runs even when no window here has the focus, so that fKeys still learns of the key. False
    // means there is no event to post. The clock is the one EventLoop times repeats by.
    if (!fKeys.Key(key, pressed, time, WaylandKeyboard::Clock::now(), &event))
        return;
    if (Find(fKeyboardWindow) != nullptr) {
        event.x = fPointerWindow == fKeyboardWindow ? fPointerX : 0;
        event.y = fPointerWindow == fKeyboardWindow ? fPointerY : 0;
        Post(fKeyboardWindow, event);
    }
}

void WaylandDisplay::KeyboardModifiers(uint32_t depressed, uint32_t latched, uint32_t locked,
                                       uint32_t group) {
    fKeys.SetModifiers(depressed, latched, locked, group);
}

void WaylandDisplay::KeyboardRepeat(int32_t rate, int32_t delay) {
    fKeys.SetRepeat(rate, delay);
}

// #pragma mark - Events

void WaylandDisplay::Send() {
    // What the socket would not take now the event thread sends once it can.
    if (wl_display_flush(fDisplay) < 0 && errno == EAGAIN)
        Wake();
}

// Adds one to the descriptor's counter, which makes poll return in EventLoop. Several wake-ups
// merge into one read there, and the write does not block, so this may be called with fLock held.
void WaylandDisplay::Wake() {
    const uint64_t one = 1;
    ssize_t written = write(fWakeFd, &one, sizeof(one));
    (void)written;  // a full counter already wakes the thread
}

// Does not return, so callers need no way to carry on after it.
void WaylandDisplay::Lost() {
    const int error = wl_display_get_error(fDisplay);
    if (error == EPROTO) {
        const wl_interface* interface = nullptr;
        uint32_t object = 0;
        const uint32_t code = wl_display_get_protocol_error(fDisplay, &interface, &object);
        fprintf(stderr, "%s: the Wayland compositor closed the connection: error %u on %s@%u\n",
                program_invocation_short_name, code, interface != nullptr ? interface->name : "?",
                object);
    } else {
        fprintf(stderr, "%s: lost the connection to the Wayland compositor\n",
                program_invocation_short_name);
    }
    // As on X11: nothing is left to show, and the exit handlers would close
    // the display from its own event thread.
    _exit(1);
}

// Each turn dispatches what was read before, queues a due key repeat, flushes, takes the queue and
// lets go of fLock; then it calls the listeners, polls and reads. Events read at the end of a turn
// are handled at the start of the next, under fLock.
void WaylandDisplay::EventLoop() {
    sEventThreadOf = this;
    pthread_setname_np(pthread_self(), "wayland events");
    pollfd fds[2] = {{wl_display_get_fd(fDisplay), POLLIN, 0}, {fWakeFd, POLLIN, 0}};
    std::vector<InputDelivery> deliveries;
    while (!fQuitting) {
        int timeout = -1;
        {
            std::lock_guard<std::mutex> lock(fLock);
            // wl_display_prepare_read fails while undispatched events are queued, so they are
            // dispatched until it succeeds. From then on a read is announced, and it has to end in
            // one read_events or cancel_read on whichever path the turn takes.
            while (wl_display_prepare_read(fDisplay) != 0) {
                if (wl_display_dispatch_pending(fDisplay) < 0)
                    Lost();
            }
            InputEvent repeated;
            const auto now = WaylandKeyboard::Clock::now();
            // Wayland leaves key repeat to the client, so repeats are made here, and RepeatTimeout
            // bounds the poll so that the thread wakes for the next one.
            if (fKeyboardWindow >= 0 && fKeys.Repeat(now, &repeated))
                Post(fKeyboardWindow, repeated);
            timeout = fKeys.RepeatTimeout(now);
            fds[0].events = POLLIN;
            if (wl_display_flush(fDisplay) < 0) {
                if (errno != EAGAIN) {
                    wl_display_cancel_read(fDisplay);
                    Lost();
                }
                // The socket is full, so poll also waits until it takes more, and the next turn
                // flushes the rest. Send relies on this when its own flush falls short.
                fds[0].events |= POLLOUT;
            }
            // After the swap fPending takes new input while this batch is handed out without
            // fLock. `deliveries` is empty at this point, so fPending starts empty.
            deliveries.swap(fPending);
        }
        if (!deliveries.empty()) {
            // Listeners first; the events read meanwhile wait in the socket.
            Deliver(deliveries);
            deliveries.clear();
            // The timeout was worked out before the listeners ran and may have passed by now; poll
            // just looks, and the next turn computes a fresh one.
            timeout = 0;
        }
        if (poll(fds, 2, timeout) < 0 && errno != EINTR) {
            wl_display_cancel_read(fDisplay);
            break;
        }
        // Errors and hang-ups are read as well, so that read_events reports the failure and Lost
        // ends the program.
        if (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) {
            if (wl_display_read_events(fDisplay) < 0)
                Lost();
        } else {
            // Poll returned for the wake-up, room to write, a signal or the timeout; the announced
            // read is given up so that the next turn can prepare again.
            wl_display_cancel_read(fDisplay);
        }
        if (fds[1].revents & POLLIN) {
            uint64_t count;
            // Reading sets the counter back to zero; left alone, poll would return at once on each
            // turn.
            ssize_t got = read(fWakeFd, &count, sizeof(count));
            (void)got;
        }
    }
}

void WaylandDisplay::Deliver(const std::vector<InputDelivery>& deliveries) {
    // DeliverInput holds fLock around the lambda, which Find needs, and lets it go before calling
    // the listener. A window destroyed since its input was queued gives null, and that input is
    // dropped.
    DeliverInput(deliveries, fLock, fDispatchLock, [this](display_window_id id) {
        WaylandWindow* window = Find(id);
        return window != nullptr ? window->Listener() : nullptr;
    });
}

}  // namespace kit
