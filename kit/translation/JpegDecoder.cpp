#include "translation/JpegDecoder.h"

#include <Bitmap.h>

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <new>

#include <jpeglib.h>

namespace kit {

namespace {

// libjpeg's default error handler exits the process; this one jumps back to
// the decoder instead. Only plain C data lives between the setjmp and any
// longjmp, so no destructor is skipped.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void ErrorExit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void EmitMessage(j_common_ptr info, int level) {
    // Level -1 is a warning: corrupt or missing data that libjpeg papered over.
    if (level < 0)
        info->err->num_warnings++;
}

void OutputMessage(j_common_ptr) {}

}  // namespace

bool LooksLikeJpeg(const void* data, size_t size) {
    const uint8* bytes = static_cast<const uint8*>(data);
    return data != nullptr && size >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
}

BBitmap* DecodeJpeg(const void* data, size_t size) {
    if (!LooksLikeJpeg(data, size))
        return nullptr;

    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = ErrorExit;
    errors.base.emit_message = EmitMessage;
    errors.base.output_message = OutputMessage;
    BBitmap* volatile bitmap = nullptr;

    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        delete bitmap;
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, static_cast<const unsigned char*>(data), static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (uint64(info.image_width) * info.image_height > kMaxJpegPixels) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    // libjpeg-turbo writes B, G, R and an opaque alpha: B_RGB32's layout.
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);

    bitmap = new (std::nothrow)
        BBitmap(BRect(0, 0, float(info.output_width) - 1, float(info.output_height) - 1), B_RGB32);
    if (bitmap == nullptr || !bitmap->IsValid()) {
        jpeg_destroy_decompress(&info);
        delete bitmap;
        return nullptr;
    }
    uint8* bits = static_cast<uint8*>(bitmap->Bits());
    const size_t bytesPerRow = size_t(bitmap->BytesPerRow());
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = bits + size_t(info.output_scanline) * bytesPerRow;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    const bool damaged = errors.base.num_warnings > 0;
    jpeg_destroy_decompress(&info);
    if (damaged) {
        delete bitmap;
        return nullptr;
    }
    return bitmap;
}

}  // namespace kit
