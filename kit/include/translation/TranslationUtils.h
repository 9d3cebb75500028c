// Loading images from the application's resources.
#ifndef _TRANSLATION_UTILS_H
#define _TRANSLATION_UTILS_H

#include <SupportDefs.h>

class BBitmap;
class BTranslatorRoster;

class BTranslationUtils {
public:
    // A new bitmap decoded from the application's image resource (type
    // 'bits') called `name`, or null when there is no such resource or it
    // cannot be decoded. JPEG images come out as B_RGB32. The caller owns the
    // bitmap. The roster is not used: the kit decodes the formats it knows.
    static BBitmap* GetBitmap(const char* name, BTranslatorRoster* roster = nullptr);

private:
    BTranslationUtils() = delete;
};

#endif
