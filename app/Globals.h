// The state that the window's parts share: the mode list, the frames the
// buttons are made with, and the last about box.
#ifndef MORAVEL_GLOBALS_H
#define MORAVEL_GLOBALS_H

#include <Alert.h>
#include <ListView.h>
#include <Rect.h>

// The mode list; its row index is the mode index.
extern BListView* blv;
// The frame of each command button, before it is moved into place.
extern BRect button_frame;
// The frame of the logo button, and where the logo picture is drawn.
extern BRect about_frame;
// The about box last shown; it disposes of itself when dismissed.
extern BAlert* about;

#endif
