/*
 * Turns a row index into a mode line, using a fixed table and a shared string that each SelectMode
 * call overwrites.
 */
#include "ModeTable.h"

#include <cstdio>

const VesaMode kModeTable[kModeCount] = {
    {"640   x  400 x 8", 640, 400, 8},  {"640   x  400 x 16", 640, 400, 16},
    {"640   x  480 x 8", 640, 480, 8},  {"640   x  480 x 16", 640, 480, 16},
    {"800   x  600 x 8", 800, 600, 8},  {"800   x  600 x 16", 800, 600, 16},
    {"1024 x  768 x 8", 1024, 768, 8},  {"1024 x  768 x 16", 1024, 768, 16},
    {"1280 x 1024 x 8", 1280, 1024, 8}, {"1280 x 1024 x 16", 1280, 1024, 16},
    {"1600 x 1200 x 8", 1600, 1200, 8}, {"1600 x 1200 x 16", 1600, 1200, 16},
};

const VesaMode kFallbackMode = {"640   x  480 x 8", 640, 480, 8};

std::string modeString;
int selectedMode = 0;

void SelectMode(int index) {
    // Unsigned, so that negative indices fall outside the table too.
    const VesaMode& mode = static_cast<unsigned>(index) < static_cast<unsigned>(kModeCount)
                               ? kModeTable[index]
                               : kFallbackMode;
    // Index 4 gives "mode 800 600 8"; -1 and 12 both fall outside the table and give "mode 640 480
    // 8".
    char line[64];
    snprintf(line, sizeof(line), "mode %d %d %d", mode.width, mode.height, mode.depth);
    modeString = line;
}
