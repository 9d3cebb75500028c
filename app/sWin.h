// The main window: titled, fixed size, not zoomable. Closing it ends the
// program.
#ifndef MORAVEL_SWIN_H
#define MORAVEL_SWIN_H

#include <Window.h>

class sWin : public BWindow {
public:
    sWin(BRect frame, const char* title);
    ~sWin();
    bool QuitRequested();
};

#endif
