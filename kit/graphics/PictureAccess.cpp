#include "graphics/PictureAccess.h"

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

}  // namespace kit
