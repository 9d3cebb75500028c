#include "sView.h"

sView::sView(BRect frame, const char* name)
    : BView(frame, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_PULSE_NEEDED) {
    SetViewColor(255, 255, 255, 0);
    SetHighColor(0, 0, 0, 0);
}

sView::~sView() {}

void sView::MessageReceived(BMessage* message) {
    BView::MessageReceived(message);
}

// The controls are built here, once the view is in the window.
void sView::AttachedToWindow() {}
