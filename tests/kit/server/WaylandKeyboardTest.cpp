// Keys through xkbcommon as the Wayland backend reads them: the same bytes,
// symbols, codes and modifier masks as the X11 backend gives, each keymap as
// it comes, and repeat at the compositor's rate.
#include <gtest/gtest.h>

#include "server/KeyCodes.h"
#include "server/WaylandKeyboard.h"

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <string>

namespace kit {
namespace {

using std::chrono::milliseconds;
using Clock = WaylandKeyboard::Clock;

// A keymap in the text form a compositor sends, for a layout.
std::string KeymapText(const char* layout) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names = {"evdev", "pc105", layout, "", ""};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    std::string text;
    if (keymap != nullptr) {
        char* written = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
        text = written;
        free(written);
    }
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return text;
}

// The depressed-modifiers mask of Shift in the keymaps above.
uint32_t ShiftMask(const std::string& text) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_keymap* keymap = xkb_keymap_new_from_string(
        context, text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    const uint32_t mask = 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return mask;
}

class WaylandKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        fUs = KeymapText("us");
        ASSERT_FALSE(fUs.empty()) << "no keyboard data (Debian package xkb-data)";
        ASSERT_TRUE(fKeyboard.SetKeymapText(fUs));
    }

    InputEvent Press(uint32_t key, uint32_t time = 1000) {
        InputEvent event;
        EXPECT_TRUE(fKeyboard.Key(key, true, time, fNow, &event));
        return event;
    }
    InputEvent Release(uint32_t key, uint32_t time = 1010) {
        InputEvent event;
        EXPECT_TRUE(fKeyboard.Key(key, false, time, fNow, &event));
        return event;
    }

    std::string fUs;
    WaylandKeyboard fKeyboard;
    Clock::time_point fNow = Clock::now();
};

struct KeyCase {
    const char* name;
    uint32_t key;  // evdev code
    bool shift;
    std::string bytes;
    uint32_t symbol;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

class WaylandKeyTest : public WaylandKeyboardTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(WaylandKeyTest, GivesTheX11BackendsBytesSymbolAndCode) {
    const KeyCase& c = GetParam();
    fKeyboard.SetModifiers(c.shift ? ShiftMask(fUs) : 0, 0, 0, 0);
    const InputEvent down = Press(c.key, 1234);
    EXPECT_EQ(down.type, InputEvent::Type::KeyDown);
    EXPECT_EQ(down.bytes, c.bytes);
    EXPECT_EQ(down.keySymbol, c.symbol);
    EXPECT_EQ(down.keyCode, c.key + 8);  // the X key code
    EXPECT_EQ(down.keyTime, 1234u);
    EXPECT_EQ(down.keyState, c.shift ? 1u : 0u);  // X's ShiftMask
    EXPECT_EQ(down.modifiers, c.shift ? kShiftKey : 0u);

    // The release says what the press gave, though Shift went up first.
    fKeyboard.SetModifiers(0, 0, 0, 0);
    const InputEvent up = Release(c.key);
    EXPECT_EQ(up.type, InputEvent::Type::KeyUp);
    EXPECT_EQ(up.bytes, c.bytes);
    EXPECT_EQ(up.keySymbol, c.symbol);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WaylandKeyTest,
    ::testing::Values(
        KeyCase{"Tab", KEY_TAB, false, std::string(1, kTabKey), XKB_KEY_Tab},
        KeyCase{"ShiftTab", KEY_TAB, true, std::string(1, kTabKey), XKB_KEY_ISO_Left_Tab},
        KeyCase{"Up", KEY_UP, false, std::string(1, kUpArrowKey), XKB_KEY_Up},
        KeyCase{"Down", KEY_DOWN, false, std::string(1, kDownArrowKey), XKB_KEY_Down},
        KeyCase{"Left", KEY_LEFT, false, std::string(1, kLeftArrowKey), XKB_KEY_Left},
        KeyCase{"Right", KEY_RIGHT, false, std::string(1, kRightArrowKey), XKB_KEY_Right},
        KeyCase{"Home", KEY_HOME, false, std::string(1, kHomeKey), XKB_KEY_Home},
        KeyCase{"End", KEY_END, false, std::string(1, kEndKey), XKB_KEY_End},
        KeyCase{"PageUp", KEY_PAGEUP, false, std::string(1, kPageUpKey), XKB_KEY_Prior},
        KeyCase{"PageDown", KEY_PAGEDOWN, false, std::string(1, kPageDownKey), XKB_KEY_Next},
        KeyCase{"Enter", KEY_ENTER, false, std::string(1, kEnterKey), XKB_KEY_Return},
        KeyCase{"Space", KEY_SPACE, false, " ", XKB_KEY_space},
        KeyCase{"Letter", KEY_A, false, "a", XKB_KEY_a},
        KeyCase{"ShiftLetter", KEY_A, true, "A", XKB_KEY_A},
        KeyCase{"ModifierAlone", KEY_LEFTSHIFT, false, "", XKB_KEY_Shift_L}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaylandKeyboardTest, EachNewKeymapReadsTheKeysAfterIt) {
    EXPECT_EQ(Press(KEY_Y).bytes, "y");
    Release(KEY_Y);
    // A keyboard of another layout, as a program that types sends its own.
    ASSERT_TRUE(fKeyboard.SetKeymapText(KeymapText("de")));
    EXPECT_EQ(Press(KEY_Y).bytes, "z");
    // A keymap that cannot be read leaves the last one in force.
    EXPECT_FALSE(fKeyboard.SetKeymapText("not a keymap"));
    Release(KEY_Y);
    EXPECT_EQ(Press(KEY_Y).bytes, "z");
}

TEST(WaylandKeyboardWithoutKeymap, MakesNoKeys) {
    WaylandKeyboard keyboard;
    InputEvent event;
    EXPECT_FALSE(keyboard.Key(KEY_A, true, 0, Clock::now(), &event));
    EXPECT_EQ(keyboard.RepeatTimeout(Clock::now()), -1);
}

TEST_F(WaylandKeyboardTest, AHeldKeyRepeatsAtTheCompositorsRate) {
    fKeyboard.SetRepeat(25, 600);  // every 40 ms after 600 ms
    Press(KEY_DOWN, 5000);
    EXPECT_EQ(fKeyboard.RepeatTimeout(fNow), 600);
    InputEvent repeated;
    EXPECT_FALSE(fKeyboard.Repeat(fNow + milliseconds(599), &repeated));
    ASSERT_TRUE(fKeyboard.Repeat(fNow + milliseconds(600), &repeated));
    EXPECT_EQ(repeated.type, InputEvent::Type::KeyDown);
    EXPECT_EQ(repeated.bytes, std::string(1, kDownArrowKey));
    EXPECT_EQ(repeated.keyTime, 5040u);
    EXPECT_EQ(fKeyboard.RepeatTimeout(fNow + milliseconds(600)), 40);

    Release(KEY_DOWN);
    EXPECT_EQ(fKeyboard.RepeatTimeout(fNow + milliseconds(700)), -1);
    EXPECT_FALSE(fKeyboard.Repeat(fNow + milliseconds(700), &repeated));
}

TEST_F(WaylandKeyboardTest, RepeatsNothingItShouldNot) {
    fKeyboard.SetRepeat(25, 600);
    // Modifiers do not repeat.
    Press(KEY_LEFTSHIFT);
    EXPECT_EQ(fKeyboard.RepeatTimeout(fNow), -1);
    Release(KEY_LEFTSHIFT);
    // Nor anything at a rate of 0.
    fKeyboard.SetRepeat(0, 600);
    Press(KEY_DOWN);
    EXPECT_EQ(fKeyboard.RepeatTimeout(fNow), -1);
    Release(KEY_DOWN);
    // Nor a key held when the keyboard went to another window.
    fKeyboard.SetRepeat(25, 600);
    Press(KEY_DOWN);
    fKeyboard.Release();
    EXPECT_EQ(fKeyboard.RepeatTimeout(fNow), -1);
}

}  // namespace
}  // namespace kit
