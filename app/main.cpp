/*
 * Creates the application, whose constructor opens the window, and handles messages until it
 * quits.
 */
#include "sApp.h"

int main(int, char**) {
    sApp app;
    app.Run();
    return 0;
}
