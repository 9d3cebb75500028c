#include "graphics/PictureAccess.h"

#include <cmath>

namespace kit {

cairo_t* PictureAccess::BeginRecording(BPicture* picture) {
    if (picture->fRecording != nullptr)
        cairo_surface_destroy(picture->fRecording);
    // Unbounded: the picture is as large as what is drawn into it.
    picture->fRecording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    return cairo_create(picture->fRecording);
}

cairo_surface_t* PictureAccess::Recording(const BPicture* picture) {
    return picture->fRecording;
}

BRect PictureAccess::Bounds(const BPicture* picture) {
    if (picture->fRecording == nullptr)
        return BRect();
    double x, y, width, height;
    cairo_recording_surface_ink_extents(picture->fRecording, &x, &y, &width, &height);
    if (width <= 0 || height <= 0)
        return BRect();
    double left = std::floor(x);
    double top = std::floor(y);
    return BRect(float(left), float(top), float(std::ceil(x + width) - 1),
                 float(std::ceil(y + height) - 1));
}

}  // namespace kit
