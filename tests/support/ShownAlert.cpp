/*
 * Reads an alert back in two ways. Inspect gathers text, labels and frames from the live views in
 * a single call on the alert's thread, so they all belong to one moment. DarkPixels and ShownIcon
 * look at drawn pixels through a WindowDriver instead, and take them as they stand without waiting
 * for the alert to paint.
 */
#include "ShownAlert.h"

#include "LooperCall.h"

#include <Button.h>

#include "interface/AlertView.h"

namespace kit::test {

std::string ShownAlert::Text() const {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

bool ShownAlert::OnScreen(int32 width, int32 height) const {
    // Edges are inclusive: a width of 640 gives a right edge of 639.
    const BRect screen(0, 0, width - 1, height - 1);
    if (!frame.IsValid() || !screen.Contains(frame))
        return false;
    for (const BRect& button : buttonFrames) {
        // Button frames are relative to the alert: one at 10 in an alert at 100 is at 110 on the
        // screen.
        if (!button.IsValid() || !screen.Contains(button.OffsetByCopy(frame.left, frame.top)))
            return false;
    }
    return true;
}

std::optional<ShownAlert> Inspect(BAlert* alert) {
    return Read<ShownAlert>(alert, [alert] {
        ShownAlert shown;
        for (int32 i = 0; BView* child = alert->ChildAt(i); i++) {
            auto* face = dynamic_cast<AlertView*>(child);
            if (face == nullptr)
                continue;
            shown.lines = face->Lines();
            // Line frames are worked out from the view's layout constants, not measured: each
            // spans the text column up to the right margin, however short its text.
            const float right = face->Bounds().right - AlertView::kMargin;
            for (size_t line = 0; line < shown.lines.size(); line++) {
                const float top = AlertView::kTextTop + line * face->LineHeight();
                shown.lineFrames.push_back(face->ConvertToParent(
                    BRect(AlertView::kTextLeft, top, right, top + face->LineHeight() - 1)));
            }
        }
        shown.frame = alert->Frame();
        for (int32 i = 0; BButton* button = alert->ButtonAt(i); i++) {
            shown.buttons.push_back(button->Label());
            // Going through the screen and back gives the alert's coordinates whatever view the
            // button sits in.
            shown.buttonFrames.push_back(
                alert->ConvertFromScreen(button->ConvertToScreen(button->Bounds())));
        }
        return shown;
    });
}

bool Shows(const std::vector<std::string>& lines, const std::string& text) {
    // One separator serves the whole text at a time: "ab" and "cd" are read as "ab cd", then as
    // "abcd".
    for (const char* between : {" ", ""}) {
        std::string reading;
        for (size_t i = 0; i < lines.size(); i++)
            reading += (i > 0 ? between : "") + lines[i];
        if (reading.find(text) != std::string::npos)
            return true;
    }
    return false;
}

int DarkPixels(const WindowDriver& window, BRect area) {
    int count = 0;
    for (int32 y = int32(area.top); y <= int32(area.bottom); y++) {
        for (int32 x = int32(area.left); x <= int32(area.right); x++) {
            std::optional<rgb_color> pixel = window.Pixel(x, y);
            // All three channels must be low, so pure blue is not dark. A pixel that cannot be
            // read is not counted.
            if (pixel && pixel->red < 128 && pixel->green < 128 && pixel->blue < 128)
                count++;
        }
    }
    return count;
}

const IconMark kIconMarks[4] = {
    {B_IDEA_ALERT, BPoint(15, 10), {255, 236, 90, 255}},
    {B_STOP_ALERT, BPoint(16, 6), {204, 16, 16, 255}},
    {B_INFO_ALERT, BPoint(6, 16), {48, 104, 208, 255}},
    {B_WARNING_ALERT, BPoint(15, 15), {0, 0, 0, 255}},
};

std::optional<alert_type> ShownIcon(const WindowDriver& alert) {
    // Also means "no mark found so far", which is how a second match is noticed below.
    std::optional<alert_type> shown = B_EMPTY_ALERT;
    for (const IconMark& mark : kIconMarks) {
        std::optional<rgb_color> pixel = alert.Pixel(int32(AlertView::kIconLeft + mark.where.x),
                                                     int32(AlertView::kIconTop + mark.where.y));
        // An unreadable pixel gives no answer at all, as opposed to an alert without an icon.
        if (!pixel)
            return std::nullopt;
        if (*pixel != mark.color)
            continue;
        if (shown != B_EMPTY_ALERT)
            return std::nullopt;
        shown = mark.type;
    }
    return shown;
}

}  // namespace kit::test
