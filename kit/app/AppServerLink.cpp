/*
 * Holds one process-wide link pointer in an atomic, null until a link is installed.
 */
#include "app/AppServerLink.h"

#include <atomic>

namespace kit {

namespace {

std::atomic<AppServerLink*> sLink{nullptr};

}  // namespace

void SetAppServerLink(AppServerLink* link) {
    sLink.store(link);
}

AppServerLink* GetAppServerLink() {
    return sLink.load();
}

}  // namespace kit
