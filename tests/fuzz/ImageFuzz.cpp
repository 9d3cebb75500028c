// Fuzz target: decoding images from arbitrary bytes.
#include "translation/JpegDecoder.h"

#include <Bitmap.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BBitmap* bitmap = kit::DecodeJpeg(data, size);
    if (bitmap != nullptr) {
        // No bitmap means the bytes were refused, which is fine; a bitmap must be valid and hold
        // one whole row.
        if (!bitmap->IsValid() || bitmap->BitsLength() < bitmap->BytesPerRow())
            __builtin_trap();
        delete bitmap;
    }
    return 0;
}
