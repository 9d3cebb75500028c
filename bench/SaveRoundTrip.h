// Moravel's save as a user makes it, timed from launch to the process's end,
// and the same two lines written by a shell one-liner.
#ifndef BENCH_SAVE_ROUND_TRIP_H
#define BENCH_SAVE_ROUND_TRIP_H

#include "TempFolder.h"
#include "XClient.h"

#include <string>

namespace bench {

// What both write: the settings for 800 x 600 x 8, the list's fifth row.
extern const char kSavedSettings[];

// Launches Moravel, waits for its first frame, clicks the fifth row and then
// "Save" (through XTEST) and waits for the process to end; `ms` is the time
// from launch to its end. False, with a line on standard error, when any step
// fails or the file does not hold what was picked.
bool MoravelSaveRoundTrip(e2e::XClient& client, const std::string& display,
                          const kit::test::TempFolder& home, const std::string& moravel,
                          double* ms);

// Writes the same file with `sh -c 'printf ... > file'`; `ms` is the time from
// launch to the shell's end.
bool ShellSaveRoundTrip(const kit::test::TempFolder& home, double* ms);

}  // namespace bench

#endif
