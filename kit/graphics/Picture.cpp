/*
 * Releases the picture's reference to its recording, if it has one.
 */
#include <Picture.h>

#include <cairo.h>

BPicture::BPicture() : fRecording(nullptr) {}

BPicture::~BPicture() {
    if (fRecording != nullptr)
        cairo_surface_destroy(fRecording);
}
