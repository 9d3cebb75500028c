/*
 * Sets the window's fixed look and, when it is asked to close, posts a quit request to the
 * application before letting the window go.
 */
#include "sWin.h"

#include <Application.h>

sWin::sWin(BRect frame, const char* title)
    : BWindow(frame, title, B_TITLED_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE,
              B_CURRENT_WORKSPACE) {}

sWin::~sWin() {}

bool sWin::QuitRequested() {
    be_app->PostMessage(B_QUIT_REQUESTED);
    return true;
}
