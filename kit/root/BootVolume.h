// The platform's boot volume on a Linux host.
//
// The platform keeps its files under "/boot". On the host that folder is
// $KIT_BOOT_VARIABLE when set, else
// ${XDG_DATA_HOME:-$HOME/.local/share}/KIT_DATA_FOLDER/boot, where the
// program's build names the variable and the data folder (for one program,
// PROGRAM_BOOT and "program"). Either variable counts only when it holds an
// absolute path (a relative boot variable is said to be ignored, once, on
// standard error). On the platform itself the mapping is the identity.
#ifndef KIT_ROOT_BOOT_VOLUME_H
#define KIT_ROOT_BOOT_VOLUME_H

#include <string>
#include <vector>

namespace kit {

// The host folder that stands for "/boot", without a trailing slash.
std::string BootVolumeFolder();

// Maps an absolute platform path on the boot volume ("/boot/home/...") to its
// host path. Returns 0, or EINVAL when the path is not on the boot volume or
// would leave it through "..".
int MapPlatformPath(const std::string& platformPath, std::string* hostPath);

// The names below the volume in `platformPath`, "." and ".." resolved
// ("/boot/home/./x" -> {"home", "x"}; "/boot" -> {}). Returns 0, or EINVAL as
// MapPlatformPath does.
int BootVolumeNames(const std::string& platformPath, std::vector<std::string>* names);

}  // namespace kit

#endif
