// One window of the Wayland display: a surface as a desktop window (see
// WaylandFrame), shown from shared-memory buffers. A presented frame is copied once, into a buffer
// the compositor does not hold, and committed when the compositor asks for a frame; frames
// presented meanwhile replace each other. The window shows once the compositor configured it and a
// frame was presented. Used only under the display's lock; its listeners run on the display's event
// thread, which holds that lock while it dispatches.
#ifndef KIT_SERVER_WAYLAND_WINDOW_H
#define KIT_SERVER_WAYLAND_WINDOW_H

#include "server/ClickCounter.h"
#include "server/Display.h"
#include "server/InputDelivery.h"
#include "server/WaylandFrame.h"
#include "server/WaylandShmBuffer.h"

#include <wayland-client.h>

#include <memory>
#include <string>
#include <vector>

struct libdecor;
struct wp_fractional_scale_manager_v1;
struct wp_fractional_scale_v1;
struct wp_viewport;
struct wp_viewporter;
struct xdg_wm_base;
struct zxdg_decoration_manager_v1;

namespace kit {

// What the compositor offers that windows are made with.
struct WaylandShell {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* wmBase = nullptr;
    zxdg_decoration_manager_v1* decorations = nullptr;  // null where not offered
    // Where the compositor decorates no window: libdecor, if it could start.
    libdecor* clientDecorations = nullptr;
    // Both, where offered: windows are drawn at the scale the compositor
    // prefers for each, fractional ones included.
    wp_viewporter* viewporter = nullptr;
    wp_fractional_scale_manager_v1* fractionalScale = nullptr;
};

class WaylandWindow final : public WaylandFrameOwner {
public:
    // `scale` device pixels per surface unit, until the compositor prefers
    // another (where it can say so); the request's size is in device pixels.
    // Input the window makes itself goes to `deliveries`.
    WaylandWindow(const WaylandShell& shell, display_window_id id, const WindowRequest& request,
                  int32 scale, DisplayListener* listener, std::vector<InputDelivery>* deliveries);
    ~WaylandWindow() override;
    WaylandWindow(const WaylandWindow&) = delete;
    WaylandWindow& operator=(const WaylandWindow&) = delete;

    // Makes it a child of `parent`, kept above it, or of none.
    void SetParent(WaylandWindow* parent);
    WaylandWindow* Parent() const { return fParent; }
    void SetTitle(const std::string& title);
    void Show();
    void Hide();
    void Present(cairo_surface_t* surface);

    wl_surface* Surface() const { return fSurface; }
    DisplayListener* Listener() const { return fListener; }
    // Device pixels per surface unit (the platform's pixels), as of the last
    // frame asked for.
    float Scale() const { return fScale; }
    // Shown, with a frame, since the compositor configured it.
    bool Mapped() const { return fShown && fConfigured && fLatest != nullptr; }

    // The click count of a button press: 2 and up when the same button is
    // pressed again soon, near the previous press.
    int32 CountClick(uint32 button, uint32 time, float x, float y) {
        return fClicks.Press(button, time, x, y);
    }

    // Held pointer buttons, as the platform's bits.
    uint32 buttons = 0;

    // The compositor's events.
    void FrameConfigured() override;
    void FrameCloseRequested() override;
    void FrameWantsCommit() override;
    void FrameDone();
    void PreferredScale(uint32_t scale120);

private:
    // The frame the window shows in, made anew each time it is shown.
    std::unique_ptr<WaylandFrame> MakeFrame();
    // Shows the latest frame, and asks to be told when the next is wanted.
    void Commit();
    WaylandShmBuffer* FreeBuffer();

    WaylandShell fShell;
    display_window_id fId;
    float fScale;
    int fWidth;  // device pixels, of the frames presented
    int fHeight;
    DisplayListener* fListener;
    std::vector<InputDelivery>* fDeliveries;

    WaylandFrameRequest fFrameRequest;
    WaylandWindow* fParent = nullptr;

    wl_surface* fSurface;
    // Where the compositor says the scale it prefers: the frames' size on
    // the screen, whatever their pixels.
    wp_viewport* fViewport = nullptr;
    wp_fractional_scale_v1* fFractionalScale = nullptr;
    std::unique_ptr<WaylandFrame> fFrame;   // while shown
    wl_callback* fFrameCallback = nullptr;  // asked for, not yet come

    std::vector<std::unique_ptr<WaylandShmBuffer>> fBuffers;
    WaylandShmBuffer* fLatest = nullptr;  // the last frame presented
    bool fShown = false;                  // the program wants it on screen
    bool fConfigured = false;             // the compositor configured it since it was last hidden
    bool fNewFrame = false;               // fLatest is not yet committed

    ClickCounter fClicks;
};

}  // namespace kit

#endif
