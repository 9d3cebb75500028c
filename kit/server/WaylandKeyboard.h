// The keyboard of a Wayland seat through xkbcommon: the compositor's keymap,
// taken anew each time it sends one (a program that types for the user may
// send its own for each run), the modifiers' state, and key repeat at the
// rate the compositor asks for. Keys come out as the X11 backend gives them:
// the same bytes, symbols, hardware codes and modifier masks.
// Used only under the display's lock.
#ifndef KIT_SERVER_WAYLAND_KEYBOARD_H
#define KIT_SERVER_WAYLAND_KEYBOARD_H

#include "server/Display.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_map>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace kit {

class WaylandKeyboard {
public:
    using Clock = std::chrono::steady_clock;

    WaylandKeyboard();
    ~WaylandKeyboard();
    WaylandKeyboard(const WaylandKeyboard&) = delete;
    WaylandKeyboard& operator=(const WaylandKeyboard&) = delete;

    // Reads an XKB keymap in text form from `fd` (closed here). False when it
    // cannot be read; the previous keymap stays then.
    bool SetKeymap(int fd, uint32_t size);
    // Compiles a keymap given as text (as SetKeymap reads it).
    bool SetKeymapText(const std::string& text);
    void SetModifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);
    // Characters per second and the delay before the first repeat, in
    // milliseconds; a rate of 0 repeats nothing.
    void SetRepeat(int32_t rate, int32_t delay);

    // Makes the KeyDown or KeyUp of an evdev key code; false when no keymap
    // is known yet. A press of a key that repeats starts its repeat.
    bool Key(uint32_t key, bool pressed, uint32_t time, Clock::time_point now, InputEvent* event);
    // Forgets held keys and stops repeating (the keyboard went elsewhere).
    void Release();

    // Milliseconds until the held key repeats, 0 when it is due, -1 when no
    // key repeats.
    int RepeatTimeout(Clock::time_point now) const;
    // The repeated press once it is due; false before then.
    bool Repeat(Clock::time_point now, InputEvent* event);

    // The modifiers as an X event's state mask (Shift, Lock, Control, Mod1,
    // Mod4), which the X11 backend reports too.
    uint32_t XState() const;
    // The same as the platform's modifier bits.
    uint32_t Modifiers() const;

private:
    struct Pressed {
        std::string bytes;
        uint32_t symbol = 0;
    };

    void Fill(uint32_t key, const Pressed& pressed, uint32_t time, InputEvent* event) const;

    xkb_context* fContext;
    xkb_keymap* fKeymap = nullptr;
    xkb_state* fState = nullptr;
    int32_t fRate = 25;
    int32_t fDelay = 600;

    std::unordered_map<uint32_t, Pressed> fPressed;  // by evdev key code
    uint32_t fRepeatKey = 0;
    bool fRepeating = false;
    uint32_t fRepeatTime = 0;  // the press's time, advanced with each repeat
    Clock::time_point fRepeatDue{};
};

}  // namespace kit

#endif
