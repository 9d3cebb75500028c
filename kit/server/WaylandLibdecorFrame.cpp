// A toplevel that libdecor makes and decorates on the program's side, where
// the compositor draws no title bar.
#include "server/WaylandFrame.h"

#include <libdecor.h>

namespace kit {

namespace {

// Wraps one libdecor_frame, holding the reference from libdecor_decorate until the destructor
// drops it. The callbacks get back here through their data pointer, which is `this`, and go on to
// fOwner unchecked, so the owner must outlive the frame.
class LibdecorFrame final : public WaylandFrame {
public:
    LibdecorFrame(libdecor* context, wl_surface* surface, const WaylandFrameRequest& request,
                  WaylandFrameOwner* owner);
    ~LibdecorFrame() override { libdecor_frame_unref(fFrame); }

    void SetTitle(const std::string& title) override {
        libdecor_frame_set_title(fFrame, title.c_str());
    }
    void SetParent(WaylandFrame* parent) override {
        // The cast is unchecked, so the parent has to be a LibdecorFrame; null clears the parent.
        libdecor_frame_set_parent(
            fFrame, parent != nullptr ? static_cast<LibdecorFrame*>(parent)->fFrame : nullptr);
    }
    void Map() override { libdecor_frame_map(fFrame); }

private:
    // Shared by all frames, and static because libdecor keeps the pointer rather than a copy.
    static libdecor_frame_interface kInterface;

    void Configure(libdecor_configuration* configuration);

    int32_t fWidth;
    int32_t fHeight;
    WaylandFrameOwner* fOwner;
    // Declared last, so that the size and the owner are set before libdecor_decorate is given
    // `this`.
    libdecor_frame* fFrame;
};

LibdecorFrame* Of(void* data) {
    return static_cast<LibdecorFrame*>(data);
}

// Its reserved members left empty.
libdecor_frame_interface LibdecorFrame::kInterface = [] {
    libdecor_frame_interface calls{};
    calls.configure = [](libdecor_frame*, libdecor_configuration* configuration, void* data) {
        Of(data)->Configure(configuration);
    };
    calls.close = [](libdecor_frame*, void* data) { Of(data)->fOwner->FrameCloseRequested(); };
    calls.commit = [](libdecor_frame*, void* data) { Of(data)->fOwner->FrameWantsCommit(); };
    // Nothing to dismiss: this frame grabs no popup.
    calls.dismiss_popup = [](libdecor_frame*, const char*, void*) {};
    return calls;
}();

LibdecorFrame::LibdecorFrame(libdecor* context, wl_surface* surface,
                             const WaylandFrameRequest& request, WaylandFrameOwner* owner)
    : fWidth(request.width),
      fHeight(request.height),
      fOwner(owner),
      fFrame(libdecor_decorate(context, surface, &kInterface, this)) {
    if (!request.appId.empty())
        libdecor_frame_set_app_id(fFrame, request.appId.c_str());
    SetTitle(request.title);
    // A window of one size is neither resized nor made full screen.
    if (!request.resizable) {
        libdecor_frame_unset_capabilities(
            fFrame, static_cast<libdecor_capabilities>(LIBDECOR_ACTION_RESIZE |
                                                       LIBDECOR_ACTION_FULLSCREEN));
        // Equal limits pin the size: for a request of 400 by 300, minimum and maximum are both 400
        // by 300, title bar not counted.
        libdecor_frame_set_min_content_size(fFrame, fWidth, fHeight);
        libdecor_frame_set_max_content_size(fFrame, fWidth, fHeight);
    }
    if (!request.minimizable)
        libdecor_frame_unset_capabilities(fFrame, LIBDECOR_ACTION_MINIMIZE);
}

void LibdecorFrame::Configure(libdecor_configuration* configuration) {
    // The size is the program's own, whatever the compositor suggests; the
    // decorations are drawn around it.
    libdecor_state* state = libdecor_state_new(fWidth, fHeight);
    // The commit acknowledges the configuration and applies the state, which stays ours to free.
    // FrameConfigured comes last, because it promises the owner that the acknowledgement is done.
    // If 400 by 300 was requested and the compositor suggests 1000 by 800, the state still says
    // 400 by 300.
    libdecor_frame_commit(fFrame, state, configuration);
    libdecor_state_free(state);
    fOwner->FrameConfigured();
}

}  // namespace

std::unique_ptr<WaylandFrame> MakeLibdecorFrame(libdecor* context, wl_surface* surface,
                                                const WaylandFrameRequest& request,
                                                WaylandFrameOwner* owner) {
    return std::make_unique<LibdecorFrame>(context, surface, request, owner);
}

}  // namespace kit
