/*
 * Keeps the process's one hooks pointer in an atomic, so readers need no mutex.
 */
#include "interface/AccessibilityHooks.h"

#include <atomic>

namespace kit {

namespace {

std::atomic<AccessibilityHooks*> sHooks{nullptr};

}  // namespace

void SetAccessibilityHooks(AccessibilityHooks* hooks) {
    // The default order also releases, so the acquire load sees the hooks fully constructed.
    sHooks.store(hooks);
}

AccessibilityHooks* GetAccessibilityHooks() {
    return sHooks.load(std::memory_order_acquire);
}

}  // namespace kit
