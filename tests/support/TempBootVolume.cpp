/*
 * Points MORAVEL_BOOT at the folder once the base class has made it, and restores the variable
 * before the base removes it.
 */
#include "TempBootVolume.h"

#include <cstdlib>

namespace kit::test {

TempBootVolume::TempBootVolume() {
    if (const char* old = getenv("MORAVEL_BOOT"))
        fOldBoot = old;
    setenv("MORAVEL_BOOT", Path().c_str(), 1);
}

TempBootVolume::~TempBootVolume() {
    if (fOldBoot)
        setenv("MORAVEL_BOOT", fOldBoot->c_str(), 1);
    else
        unsetenv("MORAVEL_BOOT");
}

}  // namespace kit::test
