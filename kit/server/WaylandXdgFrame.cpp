// A toplevel of the window's own, decorated by the compositor where it
// offers that.
#include "server/WaylandFrame.h"

#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace kit {

namespace {

// Gives the surface its toplevel role and passes the compositor's events to the owner. The
// constructor sets the window's properties, Map commits them, and the configure event that answers
// leads to the owner's first frame. The surface and the owner are borrowed and must outlive this
// object.
class XdgFrame final : public WaylandFrame {
public:
    XdgFrame(xdg_wm_base* wmBase, zxdg_decoration_manager_v1* decorations, wl_surface* surface,
             const WaylandFrameRequest& request, WaylandFrameOwner* owner);
    ~XdgFrame() override;

    void SetTitle(const std::string& title) override {
        xdg_toplevel_set_title(fToplevel, title.c_str());
    }
    // The cast holds only for a parent that is an XdgFrame too; null removes the relation.
    void SetParent(WaylandFrame* parent) override {
        xdg_toplevel_set_parent(
            fToplevel, parent != nullptr ? static_cast<XdgFrame*>(parent)->fToplevel : nullptr);
    }
    // This commit carries no buffer: xdg-shell wants one such commit first, and attaching pixels
    // before the first configure is a protocol error.
    void Map() override { wl_surface_commit(fSurface); }

private:
    static const xdg_surface_listener kSurfaceListener;
    static const xdg_toplevel_listener kToplevelListener;

    wl_surface* fSurface;
    WaylandFrameOwner* fOwner;
    // Declared before fToplevel because members are initialised in this order and the toplevel is
    // made from it.
    xdg_surface* fXdgSurface;
    xdg_toplevel* fToplevel;
    zxdg_toplevel_decoration_v1* fDecoration = nullptr;
};

const xdg_surface_listener XdgFrame::kSurfaceListener = {
    .configure =
        [](void* data, xdg_surface* surface, uint32_t serial) {
            // Acknowledged before the owner hears of it, since FrameConfigured commits the surface
            // and that commit is what applies the acknowledgement.
            xdg_surface_ack_configure(surface, serial);
            static_cast<XdgFrame*>(data)->fOwner->FrameConfigured();
        },
};

// The empty handlers are needed: libwayland aborts when an event arrives whose listener entry is
// null.
const xdg_toplevel_listener XdgFrame::kToplevelListener = {
    // The size is the program's own: the compositor's suggestions are not
    // taken.
    .configure = [](void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {},
    .close = [](void* data,
                xdg_toplevel*) { static_cast<XdgFrame*>(data)->fOwner->FrameCloseRequested(); },
    .configure_bounds = [](void*, xdg_toplevel*, int32_t, int32_t) {},
    .wm_capabilities = [](void*, xdg_toplevel*, wl_array*) {},
};

XdgFrame::XdgFrame(xdg_wm_base* wmBase, zxdg_decoration_manager_v1* decorations,
                   wl_surface* surface, const WaylandFrameRequest& request,
                   WaylandFrameOwner* owner)
    : fSurface(surface),
      fOwner(owner),
      fXdgSurface(xdg_wm_base_get_xdg_surface(wmBase, surface)),
      fToplevel(xdg_surface_get_toplevel(fXdgSurface)) {
    xdg_surface_add_listener(fXdgSurface, &kSurfaceListener, this);
    xdg_toplevel_add_listener(fToplevel, &kToplevelListener, this);
    if (!request.appId.empty())
        xdg_toplevel_set_app_id(fToplevel, request.appId.c_str());
    SetTitle(request.title);
    // Equal minimum and maximum sizes pin the window. They are in surface units: a request 800
    // device pixels wide at scale 2 arrives here as 400.
    if (!request.resizable) {
        xdg_toplevel_set_min_size(fToplevel, request.width, request.height);
        xdg_toplevel_set_max_size(fToplevel, request.width, request.height);
    }
    // Asked for before Map, as a decoration object must be made while the toplevel has no buffer
    // yet.
    if (decorations != nullptr) {
        fDecoration = zxdg_decoration_manager_v1_get_toplevel_decoration(decorations, fToplevel);
        zxdg_toplevel_decoration_v1_set_mode(fDecoration,
                                             ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    }
}

XdgFrame::~XdgFrame() {
    // The reverse of the order of creation, which the protocol demands: the decoration goes before
    // its toplevel, and the toplevel before its xdg_surface. The wl_surface is left to the window.
    if (fDecoration != nullptr)
        zxdg_toplevel_decoration_v1_destroy(fDecoration);
    xdg_toplevel_destroy(fToplevel);
    xdg_surface_destroy(fXdgSurface);
}

}  // namespace

std::unique_ptr<WaylandFrame> MakeXdgFrame(xdg_wm_base* wmBase,
                                           zxdg_decoration_manager_v1* decorations,
                                           wl_surface* surface, const WaylandFrameRequest& request,
                                           WaylandFrameOwner* owner) {
    return std::make_unique<XdgFrame>(wmBase, decorations, surface, request, owner);
}

}  // namespace kit
