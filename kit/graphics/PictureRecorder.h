// Where a view's drawing goes between BeginPicture() and EndPicture(): a
// painter that records into the picture. It stands in for the painter the
// view had, which it gives back at the end.
#ifndef KIT_GRAPHICS_PICTURE_RECORDER_H
#define KIT_GRAPHICS_PICTURE_RECORDER_H

#include "graphics/CairoPainter.h"

class BPicture;

namespace kit {

class PictureRecorder : public CairoPainter {
public:
    PictureRecorder(BPicture* picture, Painter* previous);
    ~PictureRecorder() override;

    PictureRecorder(const PictureRecorder&) = delete;
    PictureRecorder& operator=(const PictureRecorder&) = delete;

    BPicture* Picture() const { return fPicture; }
    Painter* Previous() const { return fPrevious; }

private:
    PictureRecorder(BPicture* picture, Painter* previous, cairo_t* context);

    BPicture* fPicture;
    Painter* fPrevious;
    cairo_t* fContext;
};

}  // namespace kit

#endif
