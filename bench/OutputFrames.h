// The frames a wlroots compositor (sway) presents on its output, as the
// compositor tells them: each frame that changed the output, with the time it
// was presented, the parts it says changed, and its pixels. It is the compositor's own view
// of what shows, whichever client drew it and however (a native Wayland
// client, or an X11 one through Xwayland), so it times every program alike.
//
// Each frame is copied as it is presented (the screen copy interface,
// copy_with_damage): the compositor answers once a frame changes the output,
// with that frame's presentation time on CLOCK_MONOTONIC, the clock of
// std::chrono::steady_clock. The next copy is asked for at once, before the
// compositor can present another. The first copy is of the output as it is.
#ifndef BENCH_OUTPUT_FRAMES_H
#define BENCH_OUTPUT_FRAMES_H

#include "Deadline.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct wl_buffer;
struct wl_display;
struct wl_output;
struct wl_registry;
struct wl_shm;
struct zwlr_screencopy_frame_v1;
struct zwlr_screencopy_manager_v1;

namespace bench {

struct OutputRect {
    int x = 0, y = 0, width = 0, height = 0;  // in the output's pixels
};

// One frame as the output showed it.
struct OutputFrame {
    std::chrono::steady_clock::time_point presented;
    std::vector<OutputRect> changed;
    int width = 0, height = 0, stride = 0;
    bool upsideDown = false;  // its rows copied bottom first
    std::vector<uint8_t> pixels;

    // Whether `rect` shows the same in both frames.
    bool SameIn(const OutputFrame& other, const OutputRect& rect) const;
    // Whether every pixel of `rect` has one colour.
    bool FlatIn(const OutputRect& rect) const;
};

class OutputFrames {
public:
    // Connects to the compositor at `socketPath` and asks for the first copy.
    // Null, with the reason in `error`, when it offers no screen copies.
    static std::unique_ptr<OutputFrames> Connect(const std::string& socketPath, std::string* error);
    ~OutputFrames();
    OutputFrames(const OutputFrames&) = delete;
    OutputFrames& operator=(const OutputFrames&) = delete;

    // The next frame that changed the output, within the deadline; nullopt
    // when none came, or the compositor could not copy one (Failed()).
    std::optional<OutputFrame> Next(const e2e::Deadline& deadline);
    // Waits until no frame has come for `still`, within the deadline; false
    // when the output kept changing.
    bool WaitStill(std::chrono::milliseconds still, const e2e::Deadline& deadline);
    // The last frame Next() gave, or the output as it was when connected;
    // null before the compositor sent that.
    const OutputFrame* Latest() const { return fLatest ? &*fLatest : nullptr; }
    bool Failed() const { return fFailed; }

    // What the compositor tells, from the protocol's listeners.
    void Announced(wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
    void CopyBuffer(uint32_t format, uint32_t width, uint32_t height, uint32_t stride);
    void CopyLayout(uint32_t flags);
    void CopyChanged(uint32_t x, uint32_t y, uint32_t width, uint32_t height);
    void CopyReady(uint64_t seconds, uint32_t nanoseconds);
    void CopyFailed();

private:
    OutputFrames() = default;
    // Of the next frame, or with `changedOnly`, of the next that changes
    // the output.
    void AskForCopy(bool changedOnly);
    void EndCopy();
    // Reads and dispatches what the compositor sent, waiting at most
    // `timeoutMs` for it; false when the connection failed.
    bool Dispatch(int timeoutMs);

    wl_display* fDisplay = nullptr;
    wl_registry* fRegistry = nullptr;
    wl_shm* fShm = nullptr;
    wl_output* fOutput = nullptr;
    zwlr_screencopy_manager_v1* fCopies = nullptr;
    zwlr_screencopy_frame_v1* fCopy = nullptr;  // the one asked for
    // Where each copy goes, made for the size the compositor asks for.
    wl_buffer* fBuffer = nullptr;
    void* fPixels = nullptr;
    size_t fSize = 0;
    uint32_t fFormat = 0, fWidth = 0, fHeight = 0, fStride = 0;
    bool fUpsideDown = false;
    bool fChangedOnly = false;
    OutputFrame fCopying;
    std::vector<OutputFrame> fReady;
    std::optional<OutputFrame> fLatest;
    bool fFailed = false;
};

}  // namespace bench

#endif
