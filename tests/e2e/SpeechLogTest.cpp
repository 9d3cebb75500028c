// Reading back what the screen reader said: whole utterances only, in order,
// from a mark; words found whatever the white space, but case and utterance
// boundaries kept.
#include <gtest/gtest.h>

#include "SpeechLog.h"
#include "TempFolder.h"

#include <fstream>
#include <thread>

namespace e2e {
namespace {

using Utterances = SpeechLog::Utterances;

void Append(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::app) << text;
}

TEST(SpeechLogTest, SplitsWholeUtterancesAndLeavesOneBeingWrittenOut) {
    EXPECT_EQ(SplitUtterances(""), Utterances{});
    EXPECT_EQ(SplitUtterances("Moravel V.1.1\n\x1e\nA no-fuss\n\x1e\x1e"
                              "Modes Li"),
              (Utterances{"Moravel V.1.1\n", "\nA no-fuss\n", ""}));
}

TEST(SpeechLogTest, FindsWordsWithinOneUtteranceWhateverTheWhiteSpace) {
    const struct {
        Utterances said;
        const char* words;
        bool found;
    } cases[] = {
        {{"640   x  400 x 16."}, "640 x 400 x 16", true},
        {{"\nA no-fuss VESA\nmode\n"}, "A no-fuss VESA mode", true},
        {{"logo push button.", "alert Moravel."}, "alert Moravel", true},
        // A name is not a role: case counts.
        {{"Modes List.", "List with 12 items."}, "list", false},
        // Nor do words that two utterances hold between them count.
        {{"Modes", "List"}, "Modes List", false},
        {{}, "Moravel", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Says(c.said, c.words), c.found) << Quote(c.said) << " / " << c.words;
}

TEST(SpeechLogTest, WaitsFromAMarkUntilTheWordsAreWritten) {
    kit::test::TempFolder folder;
    const std::string path = folder / "spoken";
    SpeechLog log(path);
    Append(path, "Screen reader on.\x1e");
    const size_t mark = log.Mark();
    EXPECT_EQ(mark, 1u);

    // Another process writes while the test waits: the line comes in two
    // writes, the second with the separator.
    std::thread writer([&] {
        Append(path, "800x");
        Append(path, "600.\x1e");
    });
    Utterances said;
    const bool heard = log.WaitUntil(
        mark, [](const Utterances& now) { return Says(now, "800x600"); },
        Deadline(milliseconds(20000)), &said);
    writer.join();
    EXPECT_TRUE(heard);
    EXPECT_EQ(said, Utterances{"800x600."});
    EXPECT_EQ(log.Since(mark), Utterances{"800x600."});
}

TEST(SpeechLogTest, GivesUpAtTheDeadlineWithWhatWasSaid) {
    kit::test::TempFolder folder;
    const std::string path = folder / "spoken";
    Append(path, "Modes List.\x1e");
    Utterances said;
    EXPECT_FALSE(SpeechLog(path).WaitUntil(
        0, [](const Utterances& now) { return Says(now, "list"); }, Deadline(milliseconds(100)),
        &said));
    EXPECT_EQ(said, Utterances{"Modes List."});
}

}  // namespace
}  // namespace e2e
