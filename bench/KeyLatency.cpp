/*
 * Measures how long a key press takes to change a program's window. KeyLatency launches the
 * program, waits for its first frame, lets the optional listener attach, then moves the focus with
 * Tab and times each Down through PressAndWait. Each press waits for the previous one's change, so
 * the presses never overlap. A failed step skips the rest, but the child is still terminated.
 */
#include "KeyLatency.h"

#include "ChildProcess.h"
#include "FakeInput.h"
#include "ProgramProbe.h"

#include <X11/keysym.h>

#include <cairo.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

const e2e::milliseconds kShowTimeout(5000);
const e2e::milliseconds kStopTimeout(10000);

// Height and stride must match before memcmp, which reads height * stride bytes from both
// surfaces.
bool SameContent(cairo_surface_t* a, cairo_surface_t* b) {
    const int height = cairo_image_surface_get_height(a);
    const int stride = cairo_image_surface_get_stride(a);
    return height == cairo_image_surface_get_height(b) &&
           stride == cairo_image_surface_get_stride(b) &&
           memcmp(cairo_image_surface_get_data(a), cairo_image_surface_get_data(b),
                  (size_t)height * stride) == 0;
}

// Presses `keysym` and waits until the window shows something else; the
// time that took, or a negative one when nothing changed in time.
double PressAndWait(e2e::XClient& client, Window window, KeySym keysym) {
    cairo_surface_t* before = nullptr;
    e2e::Surface shown = client.Capture(window);
    if (!shown)
        return -1;
    // Borrowed from `shown`, which must stay alive until the wait below ends.
    before = shown.get();
    // Started after the capture, so that copying the old content is not counted.
    const Clock::time_point start = Clock::now();
    if (!PressKey(client.Raw(), keysym))
        return -1;
    const bool changed = client.WaitForContent(
        window, [&](cairo_surface_t* now) { return !SameContent(now, before); }, kShowTimeout);
    if (!changed)
        return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

bool KeyLatency(e2e::XClient& client, const std::string& display, const kit::test::TempFolder& home,
                const ListProgram& program, int presses, const std::function<bool()>& listener,
                std::vector<double>* ms) {
    const char* name = program.name.c_str();
    const std::vector<Window> before = client.TopLevelWindows();
    e2e::LaunchOptions options = QuietLaunch(program.argv, display, home, program.name);
    // Applied last, so the program's own entries replace those of QuietLaunch.
    for (const auto& [name, value] : program.env)
        options.env[name] = value;
    std::string error;
    std::unique_ptr<e2e::ChildProcess> child = e2e::ChildProcess::Launch(options, &error);
    if (!child) {
        fprintf(stderr, "%s: %s\n", name, error.c_str());
        return false;
    }
    bool ok = true;
    const Window window = WaitForNewWindow(client, before);
    if (window == 0 || !WaitForFirstFrame(client, window)) {
        fprintf(stderr, "%s: no window or no frame in time\n", name);
        ok = false;
    }
    // The listener starts once the window has painted and before the first key, so it is in place
    // for every timed press.
    if (ok && listener && !listener())
        ok = false;
    if (ok) {
        client.Focus(window);
        // Tab brings the focus to the list; each Down then selects the next
        // row.
        for (int i = 0; ok && i < program.tabs; i++)
            ok = PressAndWait(client, window, XK_Tab) >= 0;
        // Every Down needs a row left to move to, or nothing changes and the wait times out: from
        // the first of twelve rows, 11 presses are the limit. Times gathered before a failure stay
        // in `ms`.
        for (int i = 0; ok && i < presses; i++) {
            const double taken = PressAndWait(client, window, XK_Down);
            ok = taken >= 0;
            if (ok)
                ms->push_back(taken);
        }
        if (!ok)
            fprintf(stderr, "%s: a key changed nothing on screen in time\n", name);
    }
    child->Terminate(kStopTimeout);
    return ok;
}

}  // namespace bench
