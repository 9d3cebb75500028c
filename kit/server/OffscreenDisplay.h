// The offscreen display, for tests: windows exist and paint, but nothing is
// shown. Tests read back what a window looks like and inject input at window
// coordinates.
//
// Supports every Display call. Present() keeps a copy of the surface, so the
// pixels read back are those of the last present. ActivateWindow() makes the
// window the active one and tells the windows (Deactivated to the old one,
// Activated to the new one) as a window manager would. Input injected with
// Inject() reaches the window's listener on the injecting thread.
#ifndef KIT_SERVER_OFFSCREEN_DISPLAY_H
#define KIT_SERVER_OFFSCREEN_DISPLAY_H

#include "server/Display.h"

#include <GraphicsDefs.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <vector>

namespace kit {

class OffscreenDisplay : public Display {
public:
    struct WindowInfo {
        display_window_id id = -1;
        WindowRequest request;  // x, y and title follow MoveWindow and SetTitle
        bool shown = false;
        int32 presents = 0;            // how many times the window was presented
        int32 presentsWhenShown = -1;  // presents before it was first shown
    };

    // `scale`: device pixels per platform pixel, as a high-DPI screen has.
    explicit OffscreenDisplay(int32 scale = 1);
    ~OffscreenDisplay() override;

    display_window_id CreateWindow(const WindowRequest& request,
                                   DisplayListener* listener) override;
    void ShowWindow(display_window_id id) override;
    void HideWindow(display_window_id id) override;
    void MoveWindow(display_window_id id, int32 x, int32 y) override;
    void SetTitle(display_window_id id, const std::string& title) override;
    void ActivateWindow(display_window_id id) override;
    void Present(display_window_id id, cairo_surface_t* surface) override;
    void DestroyWindow(display_window_id id) override;
    void Flush() override;
    int32 Scale() const override { return fScale; }

    // The windows that exist, in the order they were made.
    std::vector<WindowInfo> Windows() const;
    bool FindWindow(display_window_id id, WindowInfo* info) const;
    // The newest window with that title, or -1.
    display_window_id FindWindow(const std::string& title) const;
    // The window with the keyboard focus, or -1.
    display_window_id ActiveWindow() const;
    // Waits until a shown window has that title; returns its id, or -1 when
    // none has within `timeout`.
    display_window_id WaitForWindow(const std::string& title,
                                    std::chrono::milliseconds timeout) const;
    // Waits until the window no longer exists; false at the timeout.
    bool WaitUntilGone(display_window_id id, std::chrono::milliseconds timeout) const;

    // A pixel of the last present (B_BAD_VALUE outside the window or before
    // the first present, B_BAD_INDEX for an unknown window).
    status_t ReadPixel(display_window_id id, int32 x, int32 y, rgb_color* color) const;
    status_t WritePng(display_window_id id, const std::string& path) const;

    // Delivers `event` to the window's listener on the calling thread.
    status_t Inject(display_window_id id, const InputEvent& event);

private:
    int32 fScale;
    struct Window {
        WindowInfo info;
        DisplayListener* listener = nullptr;
        cairo_surface_t* image = nullptr;  // copy of the last present
    };

    display_window_id _FindShown(const std::string& title) const;
    Window* _Find(display_window_id id);
    const Window* _Find(display_window_id id) const;
    void _Deliver(DisplayListener* listener, InputEvent::Type type);

    mutable std::mutex fLock;  // the table below
    mutable std::condition_variable fChanged;
    std::recursive_mutex fDeliverLock;  // held while a listener is called
    std::map<display_window_id, Window> fWindows;
    display_window_id fNextId = 1;
    display_window_id fActive = -1;
};

}  // namespace kit

#endif
