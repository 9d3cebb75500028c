#include "server/WaylandWindow.h"

#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"

#include <cairo.h>

#include <algorithm>
namespace kit {

namespace {

void OnFrameDone(void* data, wl_callback*, uint32_t) {
    static_cast<WaylandWindow*>(data)->FrameDone();
}

const wl_callback_listener kFrameListener = {OnFrameDone};

const wp_fractional_scale_v1_listener kFractionalScaleListener = {
    .preferred_scale =
        [](void* data, wp_fractional_scale_v1*, uint32_t scale) {
            static_cast<WaylandWindow*>(data)->PreferredScale(scale);
        },
};

}  // namespace

WaylandWindow::WaylandWindow(const WaylandShell& shell, display_window_id id,
                             const WindowRequest& request, int32 scale, DisplayListener* listener,
                             std::vector<InputDelivery>* deliveries)
    : fShell(shell),
      fId(id),
      fScale(scale),
      fWidth(request.width),
      fHeight(request.height),
      fListener(listener),
      fDeliveries(deliveries),
      fSurface(wl_compositor_create_surface(shell.compositor)) {
    fFrameRequest.title = request.title;
    // The desktop entry's name: the compositor finds the program's icon and
    // groups its windows by it.
    fFrameRequest.appId = !request.className.empty() ? request.className : request.instanceName;
    fFrameRequest.width = fWidth / fScale;
    fFrameRequest.height = fHeight / fScale;
    fFrameRequest.resizable = request.resizable;
    fFrameRequest.minimizable = request.minimizable;
    if (shell.viewporter != nullptr && shell.fractionalScale != nullptr) {
        // The frames show at the window's size, whatever their pixels.
        fViewport = wp_viewporter_get_viewport(shell.viewporter, fSurface);
        wp_viewport_set_destination(fViewport, fFrameRequest.width, fFrameRequest.height);
        fFractionalScale =
            wp_fractional_scale_manager_v1_get_fractional_scale(shell.fractionalScale, fSurface);
        wp_fractional_scale_v1_add_listener(fFractionalScale, &kFractionalScaleListener, this);
    } else {
        wl_surface_set_buffer_scale(fSurface, int32_t(fScale));
    }
}

WaylandWindow::~WaylandWindow() {
    if (fFrameCallback != nullptr)
        wl_callback_destroy(fFrameCallback);
    fFrame.reset();
    if (fFractionalScale != nullptr)
        wp_fractional_scale_v1_destroy(fFractionalScale);
    if (fViewport != nullptr)
        wp_viewport_destroy(fViewport);
    wl_surface_destroy(fSurface);
}

std::unique_ptr<WaylandFrame> WaylandWindow::MakeFrame() {
    std::unique_ptr<WaylandFrame> frame =
        fShell.clientDecorations != nullptr
            ? MakeLibdecorFrame(fShell.clientDecorations, fSurface, fFrameRequest, this)
            : MakeXdgFrame(fShell.wmBase, fShell.decorations, fSurface, fFrameRequest, this);
    if (fParent != nullptr && fParent->fFrame != nullptr)
        frame->SetParent(fParent->fFrame.get());
    return frame;
}

void WaylandWindow::SetParent(WaylandWindow* parent) {
    fParent = parent;
    if (fFrame != nullptr)
        fFrame->SetParent(parent != nullptr ? parent->fFrame.get() : nullptr);
}

void WaylandWindow::SetTitle(const std::string& title) {
    fFrameRequest.title = title;
    if (fFrame != nullptr)
        fFrame->SetTitle(title);
}

void WaylandWindow::Show() {
    if (fShown)
        return;
    fShown = true;
    fNewFrame = fLatest != nullptr;
    // The compositor configures the window, which maps with the first frame
    // committed after that.
    fFrame = MakeFrame();
    fFrame->Map();
}

void WaylandWindow::Hide() {
    if (!fShown)
        return;
    fShown = false;
    fConfigured = false;
    if (fFrameCallback != nullptr) {
        wl_callback_destroy(fFrameCallback);
        fFrameCallback = nullptr;
    }
    // A null buffer unmaps it; its frame goes, and showing it again starts
    // over with a new one.
    wl_surface_attach(fSurface, nullptr, 0, 0);
    wl_surface_commit(fSurface);
    fFrame.reset();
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
    // A frame at another scale: the buffers of the old size go (those the
    // compositor still holds it keeps what it needs of).
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    if (fViewport != nullptr && (width != fWidth || height != fHeight)) {
        fBuffers.clear();
        fLatest = nullptr;
        fNewFrame = false;
        fWidth = width;
        fHeight = height;
    }
    // A frame not yet committed is replaced in place.
    WaylandShmBuffer* buffer =
        fNewFrame && fLatest != nullptr && !fLatest->busy ? fLatest : FreeBuffer();
    if (buffer == nullptr)
        return;
    buffer->CopyFrom(surface);
    fLatest = buffer;
    fNewFrame = true;
    // Otherwise the frame waits for the compositor to want one.
    if (fShown && fConfigured && fFrameCallback == nullptr)
        Commit();
}

void WaylandWindow::Commit() {
    if (fLatest == nullptr || !fNewFrame)
        return;
    fNewFrame = false;
    wl_surface_attach(fSurface, fLatest->Get(), 0, 0);
    fLatest->busy = true;
    wl_surface_damage_buffer(fSurface, 0, 0, fWidth, fHeight);
    fFrameCallback = wl_surface_frame(fSurface);
    wl_callback_add_listener(fFrameCallback, &kFrameListener, this);
    wl_surface_commit(fSurface);
}

void WaylandWindow::FrameConfigured() {
    if (!fShown)
        return;
    if (!fConfigured) {
        fConfigured = true;
        fNewFrame = fLatest != nullptr;
    }
    if (fFrameCallback == nullptr && fNewFrame) {
        Commit();
    } else {
        // The acknowledgement takes effect with a commit.
        wl_surface_commit(fSurface);
    }
}

void WaylandWindow::FrameWantsCommit() {
    wl_surface_commit(fSurface);
}

void WaylandWindow::FrameDone() {
    wl_callback_destroy(fFrameCallback);
    fFrameCallback = nullptr;
    Commit();
}

void WaylandWindow::PreferredScale(uint32_t scale120) {
    const float scale = std::clamp(float(scale120) / 120, 0.25f, 16.0f);
    if (scale == fScale)
        return;
    // Input comes at the new scale from now on; the window's next frame is
    // drawn at it.
    fScale = scale;
    InputEvent event;
    event.type = InputEvent::Type::ScaleChanged;
    event.scale = scale;
    fDeliveries->push_back({fId, event});
}

void WaylandWindow::FrameCloseRequested() {
    InputEvent event;
    event.type = InputEvent::Type::CloseRequested;
    fDeliveries->push_back({fId, event});
}

}  // namespace kit
