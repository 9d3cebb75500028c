#include "DriverSettings.h"

#include "ModeTable.h"

const char kDriverSettingsPath[] = "/boot/home/config/settings/kernel/drivers/vesa";

std::string DriverSettingsContent(const std::string& modeLine) {
    return "# This VESA mode was set by Moravel 1.1\n" + modeLine + "\n";
}

FileStatus WritePrefs() {
    SelectMode(selectedMode);

    const std::string path = kDriverSettingsPath;
    const size_t slash = path.find_last_of('/');
    // A fresh system may not have the drivers' settings folder yet; opening
    // it makes it.
    FolderDescriptor folder;
    FileStatus status = OpenVolumeFolder(path.substr(0, slash), &folder);
    if (!status.Ok())
        return status;
    return ReplaceFileIn(folder, path.substr(slash + 1), DriverSettingsContent(modeString));
}
