/*
 * Turns the ink extents of a picture's cairo recording into an inclusive pixel rectangle, rounded
 * outwards.
 */
#include "PictureBounds.h"

#include "graphics/PictureAccess.h"

#include <cmath>

namespace kit::test {

BRect PictureBounds(const BPicture* picture) {
    cairo_surface_t* recording = PictureAccess::Recording(picture);
    if (recording == nullptr)
        return BRect();
    double x, y, width, height;
    cairo_recording_surface_ink_extents(recording, &x, &y, &width, &height);
    if (width <= 0 || height <= 0)
        return BRect();
    // Ink from 2.5 with width 4 ends at 6.5: left is 2, right is 7 - 1 = 6.
    return BRect(float(std::floor(x)), float(std::floor(y)), float(std::ceil(x + width) - 1),
                 float(std::ceil(y + height) - 1));
}

}  // namespace kit::test
