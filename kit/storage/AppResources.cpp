#include "storage/AppResources.h"

#include <Resources.h>

namespace kit {

BResources* AppResources() {
    // The kernel's link to the executable that this process runs, wherever
    // it was started from.
    static BResources resources("/proc/self/exe");
    return &resources;
}

}  // namespace kit
