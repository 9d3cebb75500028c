// The application: builds the one window with its main view and shows it.
#ifndef MORAVEL_SAPP_H
#define MORAVEL_SAPP_H

#include <Application.h>

class sApp : public BApplication {
public:
    sApp();
    ~sApp();
    bool QuitRequested();
};

#endif
