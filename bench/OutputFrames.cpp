/*
 * Keeps copying a compositor's output, one frame after another, and hands the copies out in order.
 * Connect binds the globals it needs, asks for a plain first copy and waits for it. For each copy
 * the compositor first names a buffer layout, and CopyBuffer answers with the copy request; the
 * flags and damage that follow are gathered until CopyReady queues the finished frame and asks for
 * the next. Callers take frames through Next or WaitStill. The listeners run only while those
 * calls, or Connect, dispatch events, so nothing is read from the connection between calls.
 */
#include "OutputFrames.h"

#include "wlr-screencopy-unstable-v1-client-protocol.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <wayland-client.h>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

OutputFrames* Of(void* data) {
    return static_cast<OutputFrames*>(data);
}

const wl_registry_listener kRegistryListener = {
    .global = [](void* data, wl_registry* registry, uint32_t name, const char* interface,
                 uint32_t version) { Of(data)->Announced(registry, name, interface, version); },
    .global_remove = [](void*, wl_registry*, uint32_t) {},
};

const zwlr_screencopy_frame_v1_listener kCopyListener = {
    .buffer = [](void* data, zwlr_screencopy_frame_v1*, uint32_t format, uint32_t width,
                 uint32_t height,
                 uint32_t stride) { Of(data)->CopyBuffer(format, width, height, stride); },
    .flags = [](void* data, zwlr_screencopy_frame_v1*,
                uint32_t flags) { Of(data)->CopyLayout(flags); },
    .ready =
        [](void* data, zwlr_screencopy_frame_v1*, uint32_t secondsHigh, uint32_t secondsLow,
           uint32_t nanoseconds) {
            // The protocol sends the 64-bit seconds as two 32-bit halves. The high half is widened
            // before the shift, so high 1 and low 5 give 4294967301.
            Of(data)->CopyReady((uint64_t(secondsHigh) << 32) | secondsLow, nanoseconds);
        },
    .failed = [](void* data, zwlr_screencopy_frame_v1*) { Of(data)->CopyFailed(); },
    .damage = [](void* data, zwlr_screencopy_frame_v1*, uint32_t x, uint32_t y, uint32_t width,
                 uint32_t height) { Of(data)->CopyChanged(x, y, width, height); },
};

// Each row of `rect` in `frame`, clipped to the frame: `visit(row, bytes)`
// until it returns false. Whether every row was visited.
template <typename Visit>
bool EachRow(const OutputFrame& frame, const OutputRect& rect, Visit visit) {
    // Both edges are clamped, not the width: x -10 with width 30 gives left 0 and right 20. A
    // rectangle wholly beside the frame gives left equal to right, so its rows are visited with
    // zero bytes.
    const int left = std::clamp(rect.x, 0, frame.width);
    const int right = std::clamp(rect.x + rect.width, 0, frame.width);
    const int top = std::clamp(rect.y, 0, frame.height);
    const int bottom = std::clamp(rect.y + rect.height, 0, frame.height);
    for (int y = top; y < bottom; y++) {
        // `y` counts from the top of the picture, `row` from the start of memory. In an
        // upside-down frame 1080 rows high, y 0 is read from row 1079. The visitor gets `y`, so it
        // can find the same line in a frame stored the other way up.
        const int row = frame.upsideDown ? frame.height - 1 - y : y;
        const uint8_t* start = frame.pixels.data() + size_t(row) * frame.stride + left * 4;
        if (!visit(y, start, size_t(right - left) * 4))
            return false;
    }
    // A rectangle with no rows left after clipping also ends here, so SameIn (given equal sizes)
    // and FlatIn are true for it.
    return true;
}

}  // namespace

bool OutputFrame::SameIn(const OutputFrame& other, const OutputRect& rect) const {
    // Equal sizes are also what lets the clipping done for this frame hold for the other one
    // below.
    if (other.width != width || other.height != height)
        return false;
    return EachRow(*this, rect, [&](int y, const uint8_t* mine, size_t bytes) {
        // The other frame may differ in orientation and stride, so its address is worked out from
        // its own fields instead of reusing this frame's row offset.
        const int row = other.upsideDown ? other.height - 1 - y : y;
        const int left = std::clamp(rect.x, 0, other.width);
        return memcmp(mine, other.pixels.data() + size_t(row) * other.stride + left * 4, bytes) ==
               0;
    });
}

bool OutputFrame::FlatIn(const OutputRect& rect) const {
    const uint8_t* first = nullptr;
    return EachRow(*this, rect, [&](int, const uint8_t* row, size_t bytes) {
        // The rectangle's top left pixel becomes the reference for all rows, so two rows that are
        // each flat but differ in colour still fail.
        if (first == nullptr)
            first = row;
        // The alpha byte is the compositor's to fill; the colour is the rest.
        for (size_t i = 0; i < bytes; i += 4) {
            if (memcmp(row + i, first, 3) != 0)
                return false;
        }
        return true;
    });
}

std::unique_ptr<OutputFrames> OutputFrames::Connect(const std::string& socketPath,
                                                    std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error != nullptr)
            *error = why;
        return nullptr;
    };
    // From here on an early return destroys a half-built object, so the destructor has to cope
    // with members that are still null.
    std::unique_ptr<OutputFrames> frames(new OutputFrames);
    frames->fDisplay = wl_display_connect(socketPath.c_str());
    if (frames->fDisplay == nullptr)
        return fail("cannot connect to the compositor at " + socketPath);
    frames->fRegistry = wl_display_get_registry(frames->fDisplay);
    // The listeners keep this raw pointer. It stays good after the return because only the
    // unique_ptr moves, not the object on the heap.
    wl_registry_add_listener(frames->fRegistry, &kRegistryListener, frames.get());
    // The round trip returns once the compositor has handled the registry request, so the globals
    // it offers have gone through Announced and the null checks below can be relied on.
    if (wl_display_roundtrip(frames->fDisplay) < 0)
        return fail("the compositor closed the connection");
    if (frames->fShm == nullptr || frames->fOutput == nullptr || frames->fCopies == nullptr)
        return fail("the compositor offers no screen copies (zwlr_screencopy_manager_v1 2)");
    frames->AskForCopy(false);
    // Next fills fLatest when the first frame arrives. It gives nothing when ten seconds pass or
    // the copy fails, and either ends the loop.
    while (!frames->fLatest && !frames->fFailed) {
        if (!frames->Next(e2e::Deadline(e2e::milliseconds(10000))))
            break;
    }
    if (!frames->fLatest)
        return fail("the compositor made no copy of its output");
    return frames;
}

OutputFrames::~OutputFrames() {
    if (fDisplay == nullptr)
        return;
    // The proxies go before the display, since destroying one uses the connection. The buffer
    // likewise goes before the memory it describes is unmapped.
    EndCopy();
    if (fBuffer != nullptr)
        wl_buffer_destroy(fBuffer);
    if (fPixels != nullptr)
        munmap(fPixels, fSize);
    if (fCopies != nullptr)
        zwlr_screencopy_manager_v1_destroy(fCopies);
    if (fOutput != nullptr)
        wl_output_destroy(fOutput);
    if (fShm != nullptr)
        wl_shm_destroy(fShm);
    if (fRegistry != nullptr)
        wl_registry_destroy(fRegistry);
    wl_display_disconnect(fDisplay);
}

void OutputFrames::Announced(wl_registry* registry, uint32_t name, const char* interface,
                             uint32_t version) {
    // With several outputs the first one announced is used and the rest are ignored. A copy
    // manager older than version 2 leaves fCopies null, which Connect reports as an error.
    if (strcmp(interface, wl_shm_interface.name) == 0) {
        fShm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (strcmp(interface, wl_output_interface.name) == 0 && fOutput == nullptr) {
        fOutput =
            static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
    } else if (strcmp(interface, zwlr_screencopy_manager_v1_interface.name) == 0 && version >= 2) {
        // Version 2 copies only frames that changed the output.
        fCopies = static_cast<zwlr_screencopy_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_screencopy_manager_v1_interface, 2));
    }
}

void OutputFrames::AskForCopy(bool changedOnly) {
    // The damage rectangles are appended one by one, so the frame must start empty or it would
    // carry those of the copy before.
    fCopying = OutputFrame();
    fUpsideDown = false;
    fChangedOnly = changedOnly;
    // This only opens the exchange: pixels are not requested until the compositor names a buffer
    // layout and CopyBuffer runs. The 0 keeps the pointer's image out of the copy.
    fCopy = zwlr_screencopy_manager_v1_capture_output(fCopies, 0, fOutput);
    zwlr_screencopy_frame_v1_add_listener(fCopy, &kCopyListener, this);
}

void OutputFrames::EndCopy() {
    // fCopy is null between copies and after a failure, so ending twice, as CopyFailed and then
    // the destructor do, is harmless.
    if (fCopy != nullptr)
        zwlr_screencopy_frame_v1_destroy(fCopy);
    fCopy = nullptr;
}

void OutputFrames::CopyBuffer(uint32_t format, uint32_t width, uint32_t height, uint32_t stride) {
    // One buffer serves copy after copy while the layout stays the same; a new size, stride or
    // format, such as after a mode change, replaces it.
    if (fBuffer == nullptr || format != fFormat || width != fWidth || height != fHeight ||
        stride != fStride) {
        if (fBuffer != nullptr) {
            wl_buffer_destroy(fBuffer);
            munmap(fPixels, fSize);
            fBuffer = nullptr;
            fPixels = nullptr;
        }
        // The stride is in bytes, so 1080 rows of 7680 bytes need 8294400.
        fSize = size_t(stride) * height;
        const int fd = memfd_create("output-frames", MFD_CLOEXEC);
        if (fd < 0 || ftruncate(fd, off_t(fSize)) < 0) {
            if (fd >= 0)
                close(fd);
            CopyFailed();
            return;
        }
        fPixels = mmap(nullptr, fSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (fPixels == MAP_FAILED) {
            fPixels = nullptr;
            close(fd);
            CopyFailed();
            return;
        }
        wl_shm_pool* pool = wl_shm_create_pool(fShm, fd, int32_t(fSize));
        fBuffer = wl_shm_pool_create_buffer(pool, 0, int32_t(width), int32_t(height),
                                            int32_t(stride), format);
        // The buffer keeps the pool's memory alive on the compositor's side, and the mapping keeps
        // it here, so neither the pool nor the descriptor is needed any longer.
        wl_shm_pool_destroy(pool);
        close(fd);
        fFormat = format;
        fWidth = width;
        fHeight = height;
        fStride = stride;
    }
    // The plain copy answers without waiting for a change. The first copy needs that, or Connect
    // would time out on an idle output.
    if (fChangedOnly)
        zwlr_screencopy_frame_v1_copy_with_damage(fCopy, fBuffer);
    else
        zwlr_screencopy_frame_v1_copy(fCopy, fBuffer);
}

void OutputFrames::CopyLayout(uint32_t flags) {
    fUpsideDown = flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT;
}

void OutputFrames::CopyChanged(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    fCopying.changed.push_back({int(x), int(y), int(width), int(height)});
}

void OutputFrames::CopyReady(uint64_t seconds, uint32_t nanoseconds) {
    fCopying.presented = Clock::time_point(std::chrono::duration_cast<Clock::duration>(
        std::chrono::seconds(seconds) + std::chrono::nanoseconds(nanoseconds)));
    fCopying.width = int(fWidth);
    fCopying.height = int(fHeight);
    fCopying.stride = int(fStride);
    fCopying.upsideDown = fUpsideDown;
    const uint8_t* pixels = static_cast<const uint8_t*>(fPixels);
    // The pixels are taken out of the shared memory before another copy is asked for, since the
    // next one is written into the same buffer.
    fCopying.pixels.assign(pixels, pixels + fSize);
    fReady.push_back(std::move(fCopying));
    // The finished copy must be ended first: AskForCopy overwrites fCopy, so the other order would
    // leak the old one and destroy the new.
    EndCopy();
    AskForCopy(true);
}

void OutputFrames::CopyFailed() {
    // This is never reset, and no further copy is asked for. Frames queued earlier can still be
    // taken through Next.
    fFailed = true;
    EndCopy();
}

bool OutputFrames::Dispatch(int timeoutMs) {
    // Reading can't be prepared while events are still queued, so those are dispatched first. They
    // may queue a frame themselves.
    while (wl_display_prepare_read(fDisplay) != 0) {
        if (wl_display_dispatch_pending(fDisplay) < 0)
            return false;
    }
    // EAGAIN means only that the socket is full; the rest of the requests stay buffered for a
    // later flush. Each way out after a successful prepare must either read or cancel.
    if (wl_display_flush(fDisplay) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(fDisplay);
        return false;
    }
    pollfd fd = {wl_display_get_fd(fDisplay), POLLIN, 0};
    // A timeout and an interrupted poll both count as no news, not as a failed connection; the
    // caller's deadline decides whether to go on.
    if (poll(&fd, 1, timeoutMs) <= 0) {
        wl_display_cancel_read(fDisplay);
        return true;
    }
    if (wl_display_read_events(fDisplay) < 0 || wl_display_dispatch_pending(fDisplay) < 0)
        return false;
    // The next copy, asked for while dispatching, goes at once.
    return wl_display_flush(fDisplay) >= 0 || errno == EAGAIN;
}

std::optional<OutputFrame> OutputFrames::Next(const e2e::Deadline& deadline) {
    while (fReady.empty() && !fFailed) {
        if (!Dispatch(deadline.RemainingMs()))
            fFailed = true;
        // The deadline is looked at after dispatching, so an empty queue gets at least one attempt
        // to read even when time is already up.
        if (deadline.Passed())
            break;
    }
    if (fReady.empty())
        return std::nullopt;
    // The frame is kept as the latest and a copy of it returned, so Latest() still has it after
    // the caller drops its own.
    fLatest = std::move(fReady.front());
    fReady.erase(fReady.begin());
    return fLatest;
}

bool OutputFrames::WaitStill(std::chrono::milliseconds still, const e2e::Deadline& deadline) {
    while (!deadline.Passed()) {
        // Each frame that comes restarts the full wait. If `still` is 300 ms and only 120 ms
        // remain, the wait is cut to 120, and silence for that long isn't enough to return true.
        const auto within = std::min(still, std::chrono::milliseconds(deadline.RemainingMs()));
        if (!Next(e2e::Deadline(within)))
            return !fFailed && within == still;
    }
    return false;
}

}  // namespace bench
