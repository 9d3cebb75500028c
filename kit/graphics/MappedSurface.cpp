/*
 * Makes an image surface on memory mapped directly from the system, and ties the mapping to the
 * surface so that both go together.
 */
#include "graphics/MappedSurface.h"

#include <sys/mman.h>

namespace kit {

namespace {

struct Mapping {
    void* address;
    size_t size;
};

const cairo_user_data_key_t kMappingKey = {};

void Unmap(void* data) {
    Mapping* mapping = static_cast<Mapping*>(data);
    munmap(mapping->address, mapping->size);
    delete mapping;
}

}  // namespace

cairo_surface_t* MakeMappedSurface(int width, int height) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    // Cairo returns a negative stride for an invalid width, and 0 for width 0.
    if (stride <= 0 || height <= 0)
        return nullptr;
    const size_t size = static_cast<size_t>(stride) * height;
    // Anonymous memory comes cleared, as a new surface is.
    void* address = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (address == MAP_FAILED)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(address), CAIRO_FORMAT_ARGB32, width, height, stride);
    Mapping* mapping = new Mapping{address, size};
    if (cairo_surface_set_user_data(surface, &kMappingKey, mapping, Unmap) !=
        CAIRO_STATUS_SUCCESS) {
        // A surface that could not be created also ends here. Unmap() was not attached, so it is
        // called by hand, after the surface that refers to the memory is gone.
        cairo_surface_destroy(surface);
        Unmap(mapping);
        return nullptr;
    }
    return surface;
}

}  // namespace kit
