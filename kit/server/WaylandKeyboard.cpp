/*
 * Turns a seat's raw key codes into KeyDown and KeyUp events, with an xkb state tracking layout
 * and modifiers. Until a keymap compiles, Key gives no event and XState is 0. Key stores what a
 * press produced in fPressed, where its release and its repeats find it again. Repeating runs on
 * the caller's clock: RepeatTimeout tells how long to wait, then Repeat makes the event and sets
 * the next due time.
 */
#include "server/WaylandKeyboard.h"

#include "server/X11Input.h"

#include <xkbcommon/xkbcommon.h>

#include <sys/mman.h>
#include <cstring>
#include <unistd.h>

namespace kit {

namespace {

// Evdev key codes are X key codes less 8.
constexpr uint32_t kXKeyCodeOffset = 8;

}  // namespace

WaylandKeyboard::WaylandKeyboard() : fContext(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

WaylandKeyboard::~WaylandKeyboard() {
    xkb_state_unref(fState);
    xkb_keymap_unref(fKeymap);
    xkb_context_unref(fContext);
}

bool WaylandKeyboard::SetKeymap(int fd, uint32_t size) {
    // A size of 0 takes the same path as a failed mmap, so fd is closed either way. The mapping
    // outlives its descriptor.
    void* text = size > 0 ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    close(fd);
    if (text == MAP_FAILED)
        return false;
    // The text ends with a NUL within `size`.
    const std::string keymap(static_cast<const char*>(text),
                             strnlen(static_cast<const char*>(text), size));
    munmap(text, size);
    return SetKeymapText(keymap);
}

bool WaylandKeyboard::SetKeymapText(const std::string& text) {
    if (fContext == nullptr)
        return false;
    xkb_keymap* keymap = xkb_keymap_new_from_string(
        fContext, text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap == nullptr)
        return false;
    // The new pair is complete before the old one is dropped, so a failure leaves the old keymap
    // working. The new state has no modifiers set until the next SetModifiers.
    xkb_state* state = xkb_state_new(keymap);
    if (state == nullptr) {
        xkb_keymap_unref(keymap);
        return false;
    }
    xkb_state_unref(fState);
    xkb_keymap_unref(fKeymap);
    fKeymap = keymap;
    fState = state;
    return true;
}

void WaylandKeyboard::SetModifiers(uint32_t depressed, uint32_t latched, uint32_t locked,
                                   uint32_t group) {
    // The group goes in as the locked layout, with the depressed and latched layouts left at 0.
    if (fState != nullptr)
        xkb_state_update_mask(fState, depressed, latched, locked, 0, 0, group);
}

void WaylandKeyboard::SetRepeat(int32_t rate, int32_t delay) {
    fRate = rate;
    fDelay = delay;
    if (rate <= 0)
        fRepeating = false;
}

uint32_t WaylandKeyboard::XState() const {
    if (fState == nullptr)
        return 0;
    struct {
        const char* name;
        uint32_t mask;
    } const kMasks[] = {
        {XKB_MOD_NAME_SHIFT, 1u << 0}, {XKB_MOD_NAME_CAPS, 1u << 1}, {XKB_MOD_NAME_CTRL, 1u << 2},
        {XKB_MOD_NAME_ALT, 1u << 3},   {XKB_MOD_NAME_LOGO, 1u << 6},
    };
    uint32_t state = 0;
    for (const auto& mod : kMasks) {
        // The call gives -1 for a modifier the keymap lacks, hence the test above 0. Shift with
        // Control gives 1 | 4 = 5.
        if (xkb_state_mod_name_is_active(fState, mod.name, XKB_STATE_MODS_EFFECTIVE) > 0)
            state |= mod.mask;
    }
    return state;
}

uint32_t WaylandKeyboard::Modifiers() const {
    return ModifiersFromXState(XState());
}

void WaylandKeyboard::Fill(uint32_t key, const Pressed& pressed, uint32_t time,
                           InputEvent* event) const {
    // Bytes and symbol are the press's, but the modifiers are read now, so a repeat or release
    // shows the current ones. Evdev key 30 comes out as 38.
    event->bytes = pressed.bytes;
    event->keySymbol = pressed.symbol;
    event->keyCode = key + kXKeyCodeOffset;
    event->keyState = XState();
    event->keyTime = time;
    event->modifiers = ModifiersFromXState(event->keyState);
}

bool WaylandKeyboard::Key(uint32_t key, bool pressed, uint32_t time, Clock::time_point now,
                          InputEvent* event) {
    if (fState == nullptr)
        return false;
    const xkb_keycode_t code = key + kXKeyCodeOffset;
    if (pressed) {
        Pressed keyPressed;
        keyPressed.symbol = xkb_state_key_get_one_sym(fState, code);
        char text[64] = "";
        const int length = xkb_state_key_get_utf8(fState, code, text, sizeof(text));
        // The length returned is what the whole text needs, so 64 or more means it was cut short;
        // it then counts as empty.
        keyPressed.bytes =
            KeyBytes(keyPressed.symbol, text, length < static_cast<int>(sizeof(text)) ? length : 0);
        fPressed[key] = keyPressed;
        event->type = InputEvent::Type::KeyDown;
        Fill(key, keyPressed, time, event);
        // The latest repeating key takes over from the one before; a key that does not repeat
        // leaves a running repeat alone.
        if (fRate > 0 && xkb_keymap_key_repeats(fKeymap, code)) {
            fRepeating = true;
            fRepeatKey = key;
            fRepeatTime = time;
            fRepeatDue = now + std::chrono::milliseconds(fDelay);
        }
        return true;
    }
    // A release reports what the press gave, whatever the modifiers now.
    Pressed keyPressed;
    auto found = fPressed.find(key);
    if (found != fPressed.end()) {
        keyPressed = found->second;
        fPressed.erase(found);
    } else {
        keyPressed.symbol = xkb_state_key_get_one_sym(fState, code);
    }
    if (fRepeating && fRepeatKey == key)
        fRepeating = false;
    event->type = InputEvent::Type::KeyUp;
    Fill(key, keyPressed, time, event);
    return true;
}

void WaylandKeyboard::Release() {
    fPressed.clear();
    fRepeating = false;
}

int WaylandKeyboard::RepeatTimeout(Clock::time_point now) const {
    if (!fRepeating)
        return -1;
    if (now >= fRepeatDue)
        return 0;
    // Rounded up: 0.4 ms left gives 1, since 0 would call the repeat due too early.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(fRepeatDue - now);
    return static_cast<int>(left.count());
}

bool WaylandKeyboard::Repeat(Clock::time_point now, InputEvent* event) {
    if (!fRepeating || now < fRepeatDue)
        return false;
    auto found = fPressed.find(fRepeatKey);
    if (found == fPressed.end()) {
        fRepeating = false;
        return false;
    }
    // Never a division by 0: Key starts a repeat only at a rate above 0, and SetRepeat ends it
    // when the rate drops to 0. The default 25 gives 40 ms, so repeats fall 600, 640 and 680 ms
    // after the press.
    const int interval = 1000 / fRate;
    fRepeatTime += static_cast<uint32_t>(interval);
    // Counting from the due time, not from now, keeps small delays from adding up.
    fRepeatDue += std::chrono::milliseconds(interval);
    // A thread that fell far behind repeats once, not for all it missed.
    if (fRepeatDue < now)
        fRepeatDue = now + std::chrono::milliseconds(interval);
    event->type = InputEvent::Type::KeyDown;
    Fill(fRepeatKey, found->second, fRepeatTime, event);
    return true;
}

}  // namespace kit
