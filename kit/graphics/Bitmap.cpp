/*
 * Allocates and owns a zeroed pixel buffer for the colour spaces it knows. The constructor cannot
 * return an error, so it records one in the status, which callers check before they use the bits.
 */
#include <Bitmap.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace {

int32 BytesPerPixel(color_space space) {
    switch (space) {
        case B_RGB32:
        case B_RGBA32:
            return 4;
        case B_RGB24:
            return 3;
        case B_CMAP8:
        case B_GRAY8:
            return 1;
        default:
            return 0;
    }
}

}  // namespace

BBitmap::BBitmap(BRect bounds, color_space space, bool, bool) : fSpace(space) {
    const int32 pixelBytes = BytesPerPixel(space);
    if (pixelBytes == 0 || !bounds.IsValid()) {
        fStatus = B_BAD_VALUE;
        return;
    }
    // Whole pixels from (0, 0): the platform keeps a bitmap's left-top there.
    const double width = std::floor(bounds.Width()) + 1;
    const double height = std::floor(bounds.Height()) + 1;
    // Rows are padded to a multiple of 4 bytes: 5 pixels of B_RGB24 take 15 bytes, rounded up to
    // 16.
    const double rowBytes = std::ceil(width * pixelBytes / 4) * 4;
    // The sizes are doubles up to here, so the product cannot wrap round before it is compared;
    // the int32 conversions below then fit.
    if (rowBytes * height > std::numeric_limits<int32>::max()) {
        fStatus = B_NO_MEMORY;
        return;
    }
    fBounds = BRect(0, 0, float(width - 1), float(height - 1));
    fBytesPerRow = int32(rowBytes);
    fLength = int32(rowBytes * height);
    fBits = new (std::nothrow) uint8[size_t(fLength)];
    // The lengths go back to zero so that they agree with the null buffer.
    if (fBits == nullptr) {
        fLength = 0;
        fBytesPerRow = 0;
        fStatus = B_NO_MEMORY;
        return;
    }
    std::memset(fBits, 0, size_t(fLength));
    fStatus = B_OK;
}

BBitmap::~BBitmap() {
    delete[] fBits;
}

status_t BBitmap::InitCheck() const {
    return fStatus;
}

bool BBitmap::IsValid() const {
    return fStatus == B_OK;
}

BRect BBitmap::Bounds() const {
    return fBounds;
}

color_space BBitmap::ColorSpace() const {
    return fSpace;
}

void* BBitmap::Bits() const {
    return fBits;
}

int32 BBitmap::BitsLength() const {
    return fLength;
}

int32 BBitmap::BytesPerRow() const {
    return fBytesPerRow;
}
