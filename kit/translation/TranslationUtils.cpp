/*
 * Finds an image resource of the application by name and decodes it as JPEG into a new bitmap,
 * returning null for a null name, a missing resource or undecodable data; the roster is ignored.
 */
#include <TranslationUtils.h>

#include <Bitmap.h>
#include <Resources.h>

#include "storage/AppResources.h"
#include "storage/ResourceEntry.h"
#include "translation/JpegDecoder.h"

namespace {

// The type of image resources.
constexpr type_code kBitmapType = kit::TypeCode("bits");

}  // namespace

BBitmap* BTranslationUtils::GetBitmap(const char* name, BTranslatorRoster*) {
    if (name == nullptr)
        return nullptr;
    BResources* resources = kit::AppResources();
    size_t size = 0;
    const void* data = resources->LoadResource(kBitmapType, name, &size);
    if (data == nullptr)
        return nullptr;
    return kit::DecodeJpeg(data, size);
}
