#include "sApp.h"

#include "sView.h"
#include "sWin.h"

sApp::sApp() : BApplication("application/x-vnd.Moravel") {
    BRect frame(0, 0, 315, 160);
    sWin* win = new sWin(frame, "Moravel");
    sView* view = new sView(frame, "sview");
    win->MoveTo(100, 100);
    // Runs sView::AttachedToWindow here, before the window's thread exists.
    win->AddChild(view);
    win->Show();
}

sApp::~sApp() {}

bool sApp::QuitRequested() {
    return true;
}
