// The running executable's own resources.
#ifndef KIT_STORAGE_APP_RESOURCES_H
#define KIT_STORAGE_APP_RESOURCES_H

class BResources;

namespace kit {

// The resources attached to this process's executable, read once on first
// use from any thread. Never null; InitCheck() tells whether they were found.
BResources* AppResources();

}  // namespace kit

#endif
