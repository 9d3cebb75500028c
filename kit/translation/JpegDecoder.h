// Decoding JPEG images with libjpeg-turbo.
#ifndef KIT_TRANSLATION_JPEG_DECODER_H
#define KIT_TRANSLATION_JPEG_DECODER_H

#include <SupportDefs.h>

class BBitmap;

namespace kit {

// True when `data` starts like a JPEG file (the start-of-image marker).
bool LooksLikeJpeg(const void* data, size_t size);

// A new B_RGB32 bitmap of the JPEG image in `data`, or null when the data is
// not a complete, valid JPEG image (libjpeg's warnings about corrupt or
// missing data count as failures) or the bitmap cannot be allocated. Never
// prints and never exits.
BBitmap* DecodeJpeg(const void* data, size_t size);

}  // namespace kit

#endif
