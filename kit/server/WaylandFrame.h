// What makes a Wayland surface a desktop window, title bar and all: an
// xdg_toplevel of the window's own, which the compositor decorates where it
// offers to (xdg-decoration: sway, KDE), or one that libdecor makes and
// decorates on the program's side, with a title bar and a close button,
// where the compositor draws none (GNOME's, Weston).
//
// Used under the display's lock; the owner is told of the compositor's
// events on the display's event thread, which holds that lock.
#ifndef KIT_SERVER_WAYLAND_FRAME_H
#define KIT_SERVER_WAYLAND_FRAME_H

#include <wayland-client.h>

#include <memory>
#include <string>

struct libdecor;
struct xdg_wm_base;
struct zxdg_decoration_manager_v1;

namespace kit {

// The window a frame belongs to.
class WaylandFrameOwner {
public:
    virtual ~WaylandFrameOwner() = default;
    // The compositor configured the window, and the configuration is
    // acknowledged: the next commit of the surface shows a frame.
    virtual void FrameConfigured() = 0;
    // The close button, or the compositor's own close.
    virtual void FrameCloseRequested() = 0;
    // The decorations changed and show with the next commit of the surface.
    virtual void FrameWantsCommit() = 0;
};

// What the window is, in the compositor's units.
struct WaylandFrameRequest {
    std::string title;
    std::string appId;  // the desktop entry's name
    int32_t width = 1;
    int32_t height = 1;
    bool resizable = true;
    bool minimizable = true;
};

class WaylandFrame {
public:
    virtual ~WaylandFrame() = default;
    virtual void SetTitle(const std::string& title) = 0;
    // Kept above `parent`, a frame of the same kind, or none.
    virtual void SetParent(WaylandFrame* parent) = 0;
    // Asks the compositor to configure the window; it maps with the first
    // frame committed after that.
    virtual void Map() = 0;
};

// A toplevel of the window's own; `decorations` null where the compositor
// offers none.
std::unique_ptr<WaylandFrame> MakeXdgFrame(xdg_wm_base* wmBase,
                                           zxdg_decoration_manager_v1* decorations,
                                           wl_surface* surface, const WaylandFrameRequest& request,
                                           WaylandFrameOwner* owner);

// One that libdecor makes and decorates.
std::unique_ptr<WaylandFrame> MakeLibdecorFrame(libdecor* context, wl_surface* surface,
                                                const WaylandFrameRequest& request,
                                                WaylandFrameOwner* owner);

}  // namespace kit

#endif
