// What an application's start takes from its executable's resources: the
// signature check and the launch flags.
#ifndef KIT_APP_APP_LAUNCH_H
#define KIT_APP_APP_LAUNCH_H

#include <SupportDefs.h>

#include <memory>
#include <string>

namespace kit {

class LaunchGuard;

// Says so on standard error when `signature` is not the executable's
// BEOS:APP_SIG (compared without regard to case, as MIME types are). Silent
// when the executable has no signature resource.
void CheckAppSignature(const char* signature);

// The executable's BEOS:APP_FLAGS, or B_MULTIPLE_LAUNCH when it has none.
uint32 AppLaunchFlags();

// What makes two launches the same application under `flags` on the screen
// `screen`: the executable file for B_SINGLE_LAUNCH. Empty for any other
// launch behaviour, which the kit runs as B_MULTIPLE_LAUNCH.
std::string AppLaunchKey(uint32 flags, const std::string& screen);

// For a single-launch application whose windows appear on the shared screen
// `screen`: becomes the running instance, whose guard answers later launches
// once it listens (LaunchGuard::Listen); or, when an instance already runs,
// asks it to come to the front with `activationToken`, the one this launch
// was given, and ends this process with status 0. Null when the application
// may run any number of times, or `screen` is empty (its windows are private
// to the process).
std::unique_ptr<LaunchGuard> ClaimAppLaunch(const std::string& screen,
                                            const std::string& activationToken);

}  // namespace kit

#endif
