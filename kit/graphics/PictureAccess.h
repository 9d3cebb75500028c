// Kit-internal access to a picture's recording, for the painters: the
// recorder draws into it and the painter replays it.
#ifndef KIT_GRAPHICS_PICTURE_ACCESS_H
#define KIT_GRAPHICS_PICTURE_ACCESS_H

#include <Picture.h>

#include <cairo.h>

namespace kit {

class PictureAccess {
public:
    // Drops what the picture held and returns a context that records into it
    // (the caller destroys the context when done).
    static cairo_t* BeginRecording(BPicture* picture);
    // The recorded drawing (a Cairo recording surface), or null when nothing
    // was recorded.
    static cairo_surface_t* Recording(const BPicture* picture);
};

}  // namespace kit

#endif
