// What a recorded picture covers, read from its recording.
#ifndef KIT_TEST_PICTURE_BOUNDS_H
#define KIT_TEST_PICTURE_BOUNDS_H

#include <Picture.h>
#include <Rect.h>

namespace kit::test {

// The pixels the picture covers, inclusive; invalid when it draws nothing.
// A logo recorded into BRect(0, 0, 165, 60) covers exactly that: 166 x 61
// pixels.
BRect PictureBounds(const BPicture* picture);

}  // namespace kit::test

#endif
