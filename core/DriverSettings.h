// The VESA display driver's settings file.
#ifndef MORAVEL_DRIVER_SETTINGS_H
#define MORAVEL_DRIVER_SETTINGS_H

#include <FileAccess.h>

#include <string>

// Where the VESA driver reads its settings, on the platform's boot volume.
extern const char kDriverSettingsPath[];

// The two lines of the settings file for the current mode line.
std::string DriverSettingsContent(const std::string& modeLine);

// Writes the settings file for the mode in selectedMode: the header comment
// and the mode line. Replaces the file as a whole; on failure the old file is
// untouched and the status names the path and the reason.
FileStatus WritePrefs();

#endif
