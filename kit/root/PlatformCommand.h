// Running the platform's shell commands on the host.
//
// A command runs in the platform's environment: its PATH holds only the
// platform's command folders, so no host command (least of all the host's own
// shutdown, reboot or poweroff) can be reached by name. The program's calls of
// system() go through here.
#ifndef KIT_ROOT_PLATFORM_COMMAND_H
#define KIT_ROOT_PLATFORM_COMMAND_H

#include <string>

namespace kit {

// The PATH that platform commands see: the kit's own commands, then the boot
// volume's "/boot/home/config/bin" and "/boot/beos/bin".
std::string PlatformCommandPath();

// Runs `command` with /bin/sh in the platform's environment and waits for it.
// Returns what system() returns: the wait status, or -1 when no shell could
// be started.
int RunPlatformCommand(const char* command);

}  // namespace kit

#endif
