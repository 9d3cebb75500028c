// A view whose hooks are set by the test, and which logs its input.
#ifndef KIT_TEST_TEST_VIEW_H
#define KIT_TEST_TEST_VIEW_H

#include <Message.h>
#include <View.h>
#include <Window.h>

#include "EventLog.h"

#include <functional>
#include <string>

namespace kit::test {

// Turns the input a view receives into text in an EventLog, so that a test can compare it or wait
// for it. Each input hook formats its arguments, points through PointText(), and passes the text
// to Log(), which puts the view's name in front. Draw() logs nothing and leaves the painting to
// the test's function.
inline std::string PointText(BPoint point) {
    return std::to_string((int)point.x) + "," + std::to_string((int)point.y);
}

class TestView : public BView {
public:
    TestView(BRect frame, const char* name, uint32 flags = B_WILL_DRAW, EventLog* log = nullptr)
        : BView(frame, name, B_FOLLOW_LEFT | B_FOLLOW_TOP, flags), fLog(log) {}

    std::function<void(TestView*, BRect)> draw;
    std::function<void(TestView*, BPoint)> mouseDown;
    bool handlesKeys = true;
    bool handlesMessages = false;

    void Draw(BRect updateRect) override {
        if (draw)
            draw(this, updateRect);
    }
    void MouseDown(BPoint where) override {
        // Logged before the test's function runs, so entries that function adds come after this
        // one.
        Log("down " + PointText(where));
        if (mouseDown)
            mouseDown(this, where);
    }
    void MouseUp(BPoint where) override { Log("up " + PointText(where)); }
    void MouseMoved(BPoint where, uint32 transit, const BMessage*) override {
        // Indexed by transit, so the order has to follow B_ENTERED_VIEW to B_OUTSIDE_VIEW, 0 to 3.
        static const char* const kTransits[] = {"entered", "inside", "exited", "outside"};
        Log(std::string("moved ") + kTransits[transit] + " " + PointText(where));
    }
    void KeyDown(const char* bytes, int32 numBytes) override {
        if (!handlesKeys) {
            BView::KeyDown(bytes, numBytes);
            return;
        }
        Log("key " + std::string(bytes, numBytes));
    }
    void MessageReceived(BMessage* message) override {
        if (!handlesMessages) {
            BView::MessageReceived(message);
            return;
        }
        // Stays 0 for a message without a wheel delta, which then logs its code and "0".
        float delta = 0;
        message->FindFloat("be:wheel_delta_y", &delta);
        Log("message " + std::to_string(message->what) + " " + std::to_string((int)delta));
    }
    void MakeFocus(bool focus = true) override {
        BView::MakeFocus(focus);
        Log(focus ? "focus" : "unfocus");
    }

    void Log(const std::string& entry) {
        // Without a log the view works the same but records nothing.
        if (fLog != nullptr)
            fLog->Add(std::string(Name()) + ": " + entry);
    }

private:
    EventLog* fLog;
};

}  // namespace kit::test

#endif
