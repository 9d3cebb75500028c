// The VESA modes the user can pick, in the order the list shows them.
#ifndef MORAVEL_MODE_TABLE_H
#define MORAVEL_MODE_TABLE_H

#include <string>

struct VesaMode {
    const char* label;  // as the list shows it, spacing included
    int width;
    int height;
    int depth;
};

// The number of rows in the mode table.
const int kModeCount = 12;

// The rows, index 0 to kModeCount - 1.
extern const VesaMode kModeTable[kModeCount];

// The mode that stands for every index outside the table: 640 x 480 x 8.
extern const VesaMode kFallbackMode;

// The current mode line ("mode <width> <height> <depth>", no line end); empty
// until the first SelectMode.
extern std::string modeString;

// The mode index that the last save took from the list; negative when nothing
// was selected.
extern int selectedMode;

// Sets modeString to the mode line of row `index`, or of the fallback mode when
// `index` is outside the table.
void SelectMode(int index);

#endif
