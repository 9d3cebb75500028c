#include "server/WaylandWindow.h"

#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <cmath>

namespace kit {

namespace {

void OnSurfaceConfigure(void* data, xdg_surface*, uint32_t serial) {
    static_cast<WaylandWindow*>(data)->Configure(serial);
}

const xdg_surface_listener kSurfaceListener = {OnSurfaceConfigure};

// The size is the program's own: the compositor's suggestions are not taken.
void OnToplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}

void OnToplevelClose(void* data, xdg_toplevel*) {
    static_cast<WaylandWindow*>(data)->CloseRequested();
}

void OnConfigureBounds(void*, xdg_toplevel*, int32_t, int32_t) {}

void OnWmCapabilities(void*, xdg_toplevel*, wl_array*) {}

const xdg_toplevel_listener kToplevelListener = {OnToplevelConfigure, OnToplevelClose,
                                                 OnConfigureBounds, OnWmCapabilities};

void OnFrameDone(void* data, wl_callback*, uint32_t) {
    static_cast<WaylandWindow*>(data)->FrameDone();
}

const wl_callback_listener kFrameListener = {OnFrameDone};

}  // namespace

WaylandWindow::WaylandWindow(const WaylandShell& shell, display_window_id id,
                             const WindowRequest& request, int32 scale, DisplayListener* listener,
                             std::vector<WaylandDelivery>* deliveries)
    : fShell(shell),
      fId(id),
      fScale(scale),
      fWidth(request.width),
      fHeight(request.height),
      fListener(listener),
      fDeliveries(deliveries),
      fSurface(wl_compositor_create_surface(shell.compositor)),
      fXdgSurface(xdg_wm_base_get_xdg_surface(shell.wmBase, fSurface)),
      fToplevel(xdg_surface_get_toplevel(fXdgSurface)) {
    xdg_surface_add_listener(fXdgSurface, &kSurfaceListener, this);
    xdg_toplevel_add_listener(fToplevel, &kToplevelListener, this);
    wl_surface_set_buffer_scale(fSurface, fScale);
    // The desktop entry's name: the compositor finds the program's icon and
    // groups its windows by it.
    const std::string& appId =
        !request.className.empty() ? request.className : request.instanceName;
    if (!appId.empty())
        xdg_toplevel_set_app_id(fToplevel, appId.c_str());
    SetTitle(request.title);
    if (!request.resizable) {
        const int32_t width = fWidth / fScale;
        const int32_t height = fHeight / fScale;
        xdg_toplevel_set_min_size(fToplevel, width, height);
        xdg_toplevel_set_max_size(fToplevel, width, height);
    }
    if (shell.decorations != nullptr) {
        fDecoration =
            zxdg_decoration_manager_v1_get_toplevel_decoration(shell.decorations, fToplevel);
        zxdg_toplevel_decoration_v1_set_mode(fDecoration,
                                             ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    }
}

WaylandWindow::~WaylandWindow() {
    if (fFrame != nullptr)
        wl_callback_destroy(fFrame);
    if (fDecoration != nullptr)
        zxdg_toplevel_decoration_v1_destroy(fDecoration);
    xdg_toplevel_destroy(fToplevel);
    xdg_surface_destroy(fXdgSurface);
    wl_surface_destroy(fSurface);
}

void WaylandWindow::SetParent(WaylandWindow* parent) {
    xdg_toplevel_set_parent(fToplevel, parent != nullptr ? parent->fToplevel : nullptr);
}

void WaylandWindow::SetTitle(const std::string& title) {
    xdg_toplevel_set_title(fToplevel, title.c_str());
}

void WaylandWindow::Show() {
    if (fShown)
        return;
    fShown = true;
    fNewFrame = fLatest != nullptr;
    // The first commit, without a buffer, asks the compositor to configure
    // the window; it maps with the first buffer after that.
    if (!fConfigured)
        wl_surface_commit(fSurface);
    else
        Commit();
}

void WaylandWindow::Hide() {
    if (!fShown)
        return;
    fShown = false;
    fConfigured = false;
    if (fFrame != nullptr) {
        wl_callback_destroy(fFrame);
        fFrame = nullptr;
    }
    // A null buffer unmaps it; showing it again starts over.
    wl_surface_attach(fSurface, nullptr, 0, 0);
    wl_surface_commit(fSurface);
}

WaylandShmBuffer* WaylandWindow::FreeBuffer() {
    for (auto& buffer : fBuffers) {
        if (!buffer->busy && buffer.get() != fLatest)
            return buffer.get();
    }
    std::unique_ptr<WaylandShmBuffer> made = WaylandShmBuffer::Make(fShell.shm, fWidth, fHeight);
    if (!made)
        return nullptr;
    fBuffers.push_back(std::move(made));
    return fBuffers.back().get();
}

void WaylandWindow::Present(cairo_surface_t* surface) {
    // A frame not yet committed is replaced in place.
    WaylandShmBuffer* buffer =
        fNewFrame && fLatest != nullptr && !fLatest->busy ? fLatest : FreeBuffer();
    if (buffer == nullptr)
        return;
    buffer->CopyFrom(surface);
    fLatest = buffer;
    fNewFrame = true;
    // Otherwise the frame waits for the compositor to want one.
    if (fShown && fConfigured && fFrame == nullptr)
        Commit();
}

void WaylandWindow::Commit() {
    if (fLatest == nullptr || !fNewFrame)
        return;
    fNewFrame = false;
    wl_surface_attach(fSurface, fLatest->Get(), 0, 0);
    fLatest->busy = true;
    wl_surface_damage_buffer(fSurface, 0, 0, fWidth, fHeight);
    fFrame = wl_surface_frame(fSurface);
    wl_callback_add_listener(fFrame, &kFrameListener, this);
    wl_surface_commit(fSurface);
}

void WaylandWindow::Configure(uint32_t serial) {
    xdg_surface_ack_configure(fXdgSurface, serial);
    if (!fShown)
        return;
    if (!fConfigured) {
        fConfigured = true;
        fNewFrame = fLatest != nullptr;
    }
    if (fFrame == nullptr && fNewFrame) {
        Commit();
    } else {
        // The acknowledgement takes effect with a commit.
        wl_surface_commit(fSurface);
    }
}

void WaylandWindow::FrameDone() {
    wl_callback_destroy(fFrame);
    fFrame = nullptr;
    Commit();
}

void WaylandWindow::CloseRequested() {
    InputEvent event;
    event.type = InputEvent::Type::CloseRequested;
    fDeliveries->push_back({fId, event});
}

}  // namespace kit
