/*
 * Counts the modal windows on screen in one atomic, so several can overlap; every Shown needs one
 * matching Gone.
 */
#include "interface/AppModality.h"

#include <atomic>
#include <cassert>

namespace kit {

namespace {

std::atomic<int> sModalWindows{0};

}  // namespace

void ModalWindowShown() {
    sModalWindows++;
}

void ModalWindowGone() {
    const int before = sModalWindows--;
    assert(before > 0);
    (void)before;
}

bool ModalWindowUp() {
    return sModalWindows > 0;
}

}  // namespace kit
