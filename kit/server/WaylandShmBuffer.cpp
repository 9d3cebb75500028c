/*
 * Shares one block of pixels between this process and the compositor. Make sizes an anonymous
 * file, maps it here and passes the same file on as a wl_buffer, so what CopyFrom writes is what
 * the compositor reads. The release listener ends the hold that the window marks through the busy
 * flag when it commits.
 */
#include "server/WaylandShmBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace kit {

namespace {

void OnRelease(void* data, wl_buffer*) {
    static_cast<WaylandShmBuffer*>(data)->busy = false;
}

const wl_buffer_listener kBufferListener = {OnRelease};

}  // namespace

std::unique_ptr<WaylandShmBuffer> WaylandShmBuffer::Make(wl_shm* shm, int width, int height) {
    const int stride = width * 4;
    const size_t size = static_cast<size_t>(stride) * height;
    const int fd = memfd_create("kit-window", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // A new memfd is empty, and touching a mapped page past the file's end raises SIGBUS, so the
    // file gets its full length first.
    if (ftruncate(fd, static_cast<off_t>(size)) < 0) {
        close(fd);
        return nullptr;
    }
    void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(size));
    // Cairo's ARGB32 is the compositor's ARGB8888: premultiplied, native order.
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_ARGB8888);
    // The wl_buffer keeps the pool's memory alive, and the mapping outlasts the descriptor, so
    // neither handle is needed any more.
    wl_shm_pool_destroy(pool);
    close(fd);
    auto made = std::unique_ptr<WaylandShmBuffer>(
        new WaylandShmBuffer(buffer, static_cast<uint8_t*>(pixels), size, width, height));
    // The listener keeps the object's raw heap address, which stays the same when the unique_ptr
    // is moved out.
    wl_buffer_add_listener(buffer, &kBufferListener, made.get());
    return made;
}

WaylandShmBuffer::WaylandShmBuffer(wl_buffer* buffer, uint8_t* pixels, size_t size, int width,
                                   int height)
    : fBuffer(buffer), fPixels(pixels), fSize(size), fWidth(width), fHeight(height) {}

WaylandShmBuffer::~WaylandShmBuffer() {
    wl_buffer_destroy(fBuffer);
    munmap(fPixels, fSize);
}

void WaylandShmBuffer::CopyFrom(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const uint8_t* source = cairo_image_surface_get_data(surface);
    const int sourceStride = cairo_image_surface_get_stride(surface);
    const int rows = std::min(fHeight, cairo_image_surface_get_height(surface));
    const size_t rowBytes =
        static_cast<size_t>(std::min(fWidth, cairo_image_surface_get_width(surface))) * 4;
    const size_t stride = static_cast<size_t>(fWidth) * 4;
    // One copy works only when both images have rows of equal length without gaps. For a buffer
    // 100 wide (stride 400) and a surface 120 wide (stride 480), the loop below copies 400 bytes
    // of each row instead.
    if (sourceStride == static_cast<int>(stride) && rowBytes == stride) {
        memcpy(fPixels, source, stride * rows);
        return;
    }
    for (int y = 0; y < rows; y++)
        memcpy(fPixels + stride * y, source + static_cast<size_t>(sourceStride) * y, rowBytes);
}

}  // namespace kit
