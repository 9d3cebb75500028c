// Decoding JPEG images with libjpeg-turbo.
#ifndef KIT_TRANSLATION_JPEG_DECODER_H
#define KIT_TRANSLATION_JPEG_DECODER_H

#include <SupportDefs.h>

class BBitmap;

namespace kit {

// True when `data` starts like a JPEG file (the start-of-image marker).
bool LooksLikeJpeg(const void* data, size_t size);

// The largest image DecodeJpeg() takes, in pixels (64 MiB decoded): a header
// of a few bytes can claim any size up to 65535 x 65535, which would
// otherwise be allocated before a single pixel is read.
const uint64 kMaxJpegPixels = 16 * 1024 * 1024;

// A new B_RGB32 bitmap of the JPEG image in `data`, or null when the data is
// not a complete, valid JPEG image (libjpeg's warnings about corrupt or
// missing data count as failures), the image has more than kMaxJpegPixels
// pixels, or the bitmap cannot be allocated. Never prints and never exits.
BBitmap* DecodeJpeg(const void* data, size_t size);

}  // namespace kit

#endif
