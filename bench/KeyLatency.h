// How long a key takes to show: from Down pressed in a program's focused
// list (through XTEST, as from the keyboard) to the window showing the next
// row selected.
#ifndef BENCH_KEY_LATENCY_H
#define BENCH_KEY_LATENCY_H

#include "TempFolder.h"
#include "XClient.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

struct ListProgram {
    std::string name;
    std::vector<std::string> argv;
    int tabs;  // the Tabs that bring the focus to its list
    std::map<std::string, std::optional<std::string>> env;  // beyond QuietLaunch's
};

// Launches the program, moves the focus to its list, then presses Down
// `presses` times (fewer than its rows), each once the window shows the
// last; `ms` gets each press's time. When `listener` is given, it is called
// once the window is up, to start what listens to the keys (a screen
// reader's key listener) before any is pressed. False, with a line on
// standard error, when a step fails.
bool KeyLatency(e2e::XClient& client, const std::string& display, const kit::test::TempFolder& home,
                const ListProgram& program, int presses, const std::function<bool()>& listener,
                std::vector<double>* ms);

}  // namespace bench

#endif
