// A picture: drawing recorded from a view, to be replayed later.
//
// BView::BeginPicture() makes the view's drawing go into the picture instead of
// the screen until BView::EndPicture(); BView::DrawPicture() replays it. A
// new recording replaces what the picture held. The picture keeps what it
// needs: a bitmap drawn into it may be deleted afterwards.
#ifndef _PICTURE_H
#define _PICTURE_H

#include <SupportDefs.h>

typedef struct _cairo_surface cairo_surface_t;

namespace kit {
class PictureAccess;
}

class BPicture {
public:
    BPicture();
    virtual ~BPicture();

    BPicture(const BPicture&) = delete;
    BPicture& operator=(const BPicture&) = delete;

private:
    friend class kit::PictureAccess;

    cairo_surface_t* fRecording;  // null until something is recorded
};

#endif
