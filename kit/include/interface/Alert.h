// An alert: a small modal window with an icon, a text and up to three
// buttons, the last of which is the default.
//
// - The alert lays itself out when made: the text wraps to the alert's width
//   (a word too long for a line, such as a path, is broken) and keeps its
//   line feeds; the buttons sit at the bottom right, in index order from left
//   to right, sized by `width`. The alert takes at most three quarters of
//   the screen's height: a text with more lines keeps its first and last
//   ones, with a line "…" for those left out. Go() moves it, if need be,
//   wholly onto the screen.
// - Go() places the alert centred over the window whose thread calls it (or
//   over the screen when another thread calls it), shows it with the focus on
//   the default button, blocks the calling thread until a button is chosen
//   and returns that button's index; the alert is deleted by then. The
//   calling window handles no messages meanwhile: its thread waits, without
//   a time limit, while the alert runs on its own thread. On X11 the display
//   keeps showing the caller's last picture. An alert closed without a button
//   (the window manager's close box, or the application quitting) makes Go()
//   return -1.
// - Go(invoker) shows the alert and returns at once; the choice is sent
//   through the invoker, whose message gets the index as "which" (int32).
//   The alert takes ownership of the invoker.
// - A click on a button, Enter (for the default button) or Space on the
//   focused button choose.
#ifndef _ALERT_H
#define _ALERT_H

#include <Window.h>

#include <memory>
#include <string>
#include <vector>

class BButton;
class BInvoker;

namespace kit {
class AlertView;
}  // namespace kit

enum alert_type {
    B_EMPTY_ALERT = 0,
    B_INFO_ALERT,
    B_IDEA_ALERT,
    B_WARNING_ALERT,
    B_STOP_ALERT,
};

enum button_width {
    B_WIDTH_AS_USUAL,     // at least the usual width, wider for a long label
    B_WIDTH_FIXED,        // the same
    B_WIDTH_FROM_WIDEST,  // every button as wide as the widest
    B_WIDTH_FROM_LABEL,   // each button as wide as its label needs
};

class BAlert : public BWindow {
public:
    BAlert(const char* title, const char* text, const char* button0, const char* button1 = nullptr,
           const char* button2 = nullptr, button_width width = B_WIDTH_AS_USUAL,
           alert_type type = B_INFO_ALERT);
    virtual ~BAlert();

    int32 Go();
    status_t Go(BInvoker* invoker);

    BButton* ButtonAt(int32 index) const;

    void DispatchMessage(BMessage* message, BHandler* handler) override;
    void MessageReceived(BMessage* message) override;

protected:
    void _LoopEnded() override;
    // Says on standard error what the alert would have shown; Go() returns -1.
    void _ShowFailed(status_t error) override;

private:
    struct Waiter;

    void _Layout(const std::string& text, button_width width);
    void _Place();
    void _Choose(int32 index);

    kit::AlertView* fView;
    std::vector<BButton*> fButtons;
    std::unique_ptr<BInvoker> fInvoker;
    std::shared_ptr<Waiter> fWaiter;
};

#endif
