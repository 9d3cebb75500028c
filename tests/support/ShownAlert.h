// What an alert shows a user, read back from its views and from the display:
// its text as laid out, its buttons, where it all is, whether it is drawn,
// and its icon.
#ifndef KIT_TEST_SHOWN_ALERT_H
#define KIT_TEST_SHOWN_ALERT_H

#include "WindowDriver.h"

#include <Alert.h>
#include <GraphicsDefs.h>
#include <Point.h>
#include <Rect.h>

#include <optional>
#include <string>
#include <vector>

namespace kit::test {

struct ShownAlert {
    std::vector<std::string> lines;    // the text as laid out, one entry a line
    std::vector<std::string> buttons;  // the labels, in index order
    BRect frame;                       // the alert's, on the screen
    // In the alert's own coordinates: where each line and each button is.
    std::vector<BRect> lineFrames;
    std::vector<BRect> buttonFrames;

    // The lines one under the other, for a failure message.
    std::string Text() const;
    // True when the alert and all its buttons lie on a screen of that size.
    bool OnScreen(int32 width, int32 height) const;
};

// Reads the alert's text and buttons, on its thread once it runs; nothing
// when the alert has gone.
std::optional<ShownAlert> Inspect(BAlert* alert);

// True when `text` shows in `lines`: read on from one line to the next with a
// blank where the text was wrapped between words, or with nothing where a
// word too long for a line was broken.
bool Shows(const std::vector<std::string>& lines, const std::string& text);

// How many dark pixels, as black text has and the panel and the buttons have
// not, the window shows in `area` (window coordinates).
int DarkPixels(const WindowDriver& window, BRect area);

// One pixel of each icon that tells it from the others, relative to the
// icon's left-top.
struct IconMark {
    alert_type type;
    BPoint where;
    rgb_color color;
};
extern const IconMark kIconMarks[4];

// The type of the icon the shown alert has: the one whose mark it shows,
// B_EMPTY_ALERT when it shows none, nothing when it shows several.
std::optional<alert_type> ShownIcon(const WindowDriver& alert);

}  // namespace kit::test

#endif
