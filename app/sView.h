// The main view: white, filling the window; it builds the controls and
// carries out their commands.
#ifndef MORAVEL_SVIEW_H
#define MORAVEL_SVIEW_H

#include <View.h>

class sView : public BView {
public:
    sView(BRect frame, const char* name);
    ~sView();
    void MessageReceived(BMessage* message);
    void AttachedToWindow();
};

#endif
