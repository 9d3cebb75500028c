#include "ModeTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

namespace {

// The line the driver gets for each row, in list order.
const char* const kLines[kModeCount] = {
    "mode 640 400 8",   "mode 640 400 16",   "mode 640 480 8",   "mode 640 480 16",
    "mode 800 600 8",   "mode 800 600 16",   "mode 1024 768 8",  "mode 1024 768 16",
    "mode 1280 1024 8", "mode 1280 1024 16", "mode 1600 1200 8", "mode 1600 1200 16",
};

TEST(ModeTable, EveryRowGivesItsModeLine) {
    for (int index = 0; index < kModeCount; index++) {
        SCOPED_TRACE(index);
        SelectMode(index);
        EXPECT_EQ(modeString, kLines[index]);
    }
}

// The label that the list shows for a mode: a three-digit width is followed
// by three blanks and a four-digit one by one; a three-digit height is
// preceded by two blanks and a four-digit one by one.
std::string LabelFor(int width, int height, int depth) {
    return std::to_string(width) + (width < 1000 ? "   x " : " x ") + (height < 1000 ? " " : "") +
           std::to_string(height) + " x " + std::to_string(depth);
}

// Each label shows the mode that its row saves, spaced as the list shows it.
TEST(ModeTable, EveryLabelShowsTheModeItsRowSaves) {
    for (int index = 0; index < kModeCount; index++) {
        SCOPED_TRACE(index);
        SelectMode(index);
        int width = 0, height = 0, depth = 0;
        ASSERT_EQ(sscanf(modeString.c_str(), "mode %d %d %d", &width, &height, &depth), 3);
        EXPECT_EQ(kModeTable[index].label, LabelFor(width, height, depth));
    }
    // The rule above against one label as the list shows it.
    EXPECT_STREQ(kModeTable[7].label, "1024 x  768 x 16");
}

TEST(ModeTable, IndicesOutsideTheTableTakeTheFallback) {
    for (int index : {-1, kModeCount, 13, 100, -12, INT_MIN, INT_MAX, INT_MIN + 1}) {
        SCOPED_TRACE(index);
        SelectMode(3);  // something else first, so a stale line shows
        SelectMode(index);
        EXPECT_EQ(modeString, "mode 640 480 8");
    }
}

TEST(ModeTable, LongestLinesAreKeptWhole) {
    for (int index : {9, 11}) {
        SelectMode(index);
        EXPECT_EQ(modeString.size(), 17u);
        EXPECT_EQ(modeString, kLines[index]);
    }
}

TEST(ModeTable, SecondSelectionReplacesTheFirst) {
    SelectMode(11);
    SelectMode(0);
    EXPECT_EQ(modeString, "mode 640 400 8");
}

}  // namespace
