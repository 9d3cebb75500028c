/*
 * Paints into a picture's recording: delegating constructors pass one new context to both the base
 * painter and fContext, through which the destructor releases it.
 */
#include "graphics/PictureRecorder.h"

#include "graphics/PictureAccess.h"

namespace kit {

PictureRecorder::PictureRecorder(BPicture* picture, Painter* previous)
    : PictureRecorder(picture, previous, PictureAccess::BeginRecording(picture)) {}

PictureRecorder::PictureRecorder(BPicture* picture, Painter* previous, cairo_t* context)
    : CairoPainter(context), fPicture(picture), fPrevious(previous), fContext(context) {}

PictureRecorder::~PictureRecorder() {
    cairo_destroy(fContext);
}

}  // namespace kit
