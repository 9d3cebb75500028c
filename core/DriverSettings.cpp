#include "DriverSettings.h"

#include "AtomicFile.h"
#include "ModeTable.h"

#include "root/BootVolume.h"

const char kDriverSettingsPath[] = "/boot/home/config/settings/kernel/drivers/vesa";

std::string DriverSettingsContent(const std::string& modeLine) {
    return "# This VESA mode was set by Moravel 1.1\n" + modeLine + "\n";
}

FileStatus WritePrefs() {
    SelectMode(selectedMode);

    std::string path;
    int error = kit::MapPlatformPath(kDriverSettingsPath, &path);
    if (error != 0)
        return FileStatus::Failure(error, kDriverSettingsPath);

    // A fresh system may not have the drivers' settings folder yet.
    FileStatus status = MakeFolders(path.substr(0, path.find_last_of('/')));
    if (!status.Ok())
        return status;
    return ReplaceFile(path, DriverSettingsContent(modeString));
}
