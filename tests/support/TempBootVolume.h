// A temporary folder that stands for the boot volume ("/boot") while it
// lives: MORAVEL_BOOT points at it, and gets its old value back after.
#ifndef KIT_TEST_TEMP_BOOT_VOLUME_H
#define KIT_TEST_TEMP_BOOT_VOLUME_H

#include "TempFolder.h"

#include <optional>
#include <string>

namespace kit::test {

class TempBootVolume : public TempFolder {
public:
    TempBootVolume();
    ~TempBootVolume();

    // The host path of `relative`, a path on the volume without "/boot/".
    std::filesystem::path Host(const std::string& relative) const { return Path() / relative; }

private:
    std::optional<std::string> fOldBoot;
};

}  // namespace kit::test

#endif
