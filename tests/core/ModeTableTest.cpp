#include "ModeTable.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct Row {
    const char* label;
    const char* line;
};

// Each row as the list shows it and the line the driver gets.
const Row kExpected[kModeCount] = {
    {"640   x  400 x 8", "mode 640 400 8"},  {"640   x  400 x 16", "mode 640 400 16"},
    {"640   x  480 x 8", "mode 640 480 8"},  {"640   x  480 x 16", "mode 640 480 16"},
    {"800   x  600 x 8", "mode 800 600 8"},  {"800   x  600 x 16", "mode 800 600 16"},
    {"1024 x  768 x 8", "mode 1024 768 8"},  {"1024 x  768 x 16", "mode 1024 768 16"},
    {"1280 x 1024 x 8", "mode 1280 1024 8"}, {"1280 x 1024 x 16", "mode 1280 1024 16"},
    {"1600 x 1200 x 8", "mode 1600 1200 8"}, {"1600 x 1200 x 16", "mode 1600 1200 16"},
};

TEST(ModeTable, EveryRowHasItsLabelAndModeLine) {
    for (int index = 0; index < kModeCount; index++) {
        SCOPED_TRACE(index);
        EXPECT_STREQ(kModeTable[index].label, kExpected[index].label);
        SelectMode(index);
        EXPECT_EQ(modeString, kExpected[index].line);
    }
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
        EXPECT_EQ(modeString, kExpected[index].line);
    }
}

TEST(ModeTable, SecondSelectionReplacesTheFirst) {
    SelectMode(11);
    SelectMode(0);
    EXPECT_EQ(modeString, "mode 640 400 8");
}

}  // namespace
