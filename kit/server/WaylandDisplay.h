// The Wayland backend of the display: one connection to the compositor, an
// xdg_toplevel per kit window (see WaylandWindow), the seat's pointer and
// keyboard, and one event thread.
//
// The event thread, started once a window shows, reads the connection and
// dispatches its events under fLock, the lock every other call takes for its
// requests too; the events become InputEvents, handed to the windows'
// listeners after the lock is let go, under fDispatchLock, so that
// DestroyWindow can wait for a call in flight to its listener. Nothing but
// the event thread reads the connection, once it runs.
#ifndef KIT_SERVER_WAYLAND_DISPLAY_H
#define KIT_SERVER_WAYLAND_DISPLAY_H

#include "server/Display.h"
#include "server/WaylandCursor.h"
#include "server/WaylandKeyboard.h"
#include "server/WaylandWindow.h"

#include <wayland-client.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

struct xdg_activation_v1;
struct xdg_activation_token_v1;

namespace kit {

// Connects to the compositor that WAYLAND_SOCKET or WAYLAND_DISPLAY names.
// Returns null and fills `error` with one line for the user when that fails.
std::unique_ptr<Display> OpenWaylandDisplay(std::string* error);

// The compositor's socket that a WAYLAND_DISPLAY value names, as an absolute
// path: the value itself when it is one, else that name in the runtime
// folder. Empty when neither tells.
std::string WaylandSocketPath(const char* waylandDisplay, const char* runtimeDir);

class WaylandDisplay final : public Display {
public:
    ~WaylandDisplay() override;

    display_window_id CreateWindow(const WindowRequest& request,
                                   DisplayListener* listener) override;
    void ShowWindow(display_window_id id) override;
    void HideWindow(display_window_id id) override;
    // The compositor places windows: a client cannot, nor learn where.
    void MoveWindow(display_window_id, int32, int32) override {}
    bool KnowsWindowPlaces() const override { return false; }
    // The compositor finds the icon by the app_id.
    bool ShowsWindowIcons() const override { return false; }
    void SetTitle(display_window_id id, const std::string& title) override;
    void ActivateWindow(display_window_id id) override;
    void Present(display_window_id id, cairo_surface_t* surface) override;
    void DestroyWindow(display_window_id id) override;
    void Flush() override;
    void GetScreenSize(int32* width, int32* height) override;
    int32 Scale() const override { return fScale; }
    std::string SharedScreen() const override { return fScreen; }
    std::string LaunchToken() const override;
    void UseLaunchToken(const std::string& token) override;

    // The registry's and the seat's events.
    void Announced(wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
    void SeatCapabilities(uint32_t capabilities);
    void PointerEnter(uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
    void PointerLeave(wl_surface* surface);
    void PointerMotion(wl_fixed_t x, wl_fixed_t y);
    void PointerButton(uint32_t serial, uint32_t time, uint32_t button, uint32_t state);
    void PointerAxis(uint32_t axis, wl_fixed_t value);
    void PointerAxisDiscrete(uint32_t axis, int32_t discrete);
    void KeyboardKeymap(uint32_t format, int fd, uint32_t size);
    void KeyboardEnter(uint32_t serial, wl_surface* surface);
    void KeyboardLeave(wl_surface* surface);
    void KeyboardKey(uint32_t serial, uint32_t time, uint32_t key, uint32_t state);
    void KeyboardModifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);
    void KeyboardRepeat(int32_t rate, int32_t delay);
    void OutputMode(uint32_t flags, int32_t width, int32_t height);
    void OutputScale(int32_t scale);
    void ActivationToken(xdg_activation_token_v1* token, const char* value);

private:
    friend std::unique_ptr<Display> OpenWaylandDisplay(std::string* error);

    explicit WaylandDisplay(wl_display* display, int wakeFd);
    // Binds what the compositor offers; false with `error` set when it
    // lacks what windows need.
    bool Start(std::string* error);

    void EventLoop();
    [[noreturn]] void Lost();
    void Deliver(const std::vector<InputDelivery>& deliveries);
    // Sends the requests made so far; under fLock.
    void Send();
    void Wake();
    void Post(display_window_id id, const InputEvent& event);
    WaylandWindow* Find(display_window_id id);
    display_window_id IdOf(wl_surface* surface) const;
    // Pointer input in the window's device pixels.
    void PointerAt(wl_fixed_t x, wl_fixed_t y);

    wl_display* fDisplay;
    int fWakeFd;
    std::string fScreen;

    mutable std::mutex fLock;  // Wayland requests, dispatching, and everything below
    wl_registry* fRegistry = nullptr;
    WaylandShell fShell;
    wl_seat* fSeat = nullptr;
    wl_pointer* fPointer = nullptr;
    wl_keyboard* fKeyboard = nullptr;
    xdg_activation_v1* fActivation = nullptr;
    std::vector<wl_output*> fOutputs;
    int32 fScale = 1;
    int32 fScreenWidth = 0;
    int32 fScreenHeight = 0;
    WaylandKeyboard fKeys;
    std::unique_ptr<WaylandCursor> fCursor;  // once the compositor is known
    uint32_t fLastSerial = 0;                // of the user's last press, for activation
    // The launcher's, or a later launch's, until a window takes it.
    std::string fStartupToken;

    std::unordered_map<display_window_id, std::unique_ptr<WaylandWindow>> fWindows;
    display_window_id fNextId = 1;
    display_window_id fPointerWindow = -1;
    float fPointerX = 0;  // device pixels in fPointerWindow
    float fPointerY = 0;
    int32_t fPendingDiscrete = 0;
    float fWheelRemainder = 0;
    display_window_id fKeyboardWindow = -1;
    std::vector<InputDelivery> fPending;  // made while dispatching
    // Tokens asked for, not yet given, and the window each is for.
    std::unordered_map<xdg_activation_token_v1*, display_window_id> fTokens;

    std::mutex fDispatchLock;  // held while listeners are called
    std::atomic<bool> fQuitting{false};
    std::once_flag fEventThreadStarted;
    std::thread fThread;
};

}  // namespace kit

#endif
