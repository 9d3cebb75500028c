// How the application reaches the side of the kit where windows appear,
// without knowing it.
//
// The application kit sits beneath the interface kit: it knows loopers, not
// windows or displays. When a program has windows, the interface kit installs
// its link here (before main runs), and BApplication asks it to open the
// display and to name the screen that single launch is keyed on. A program
// without windows has no link: its application needs no display.
#ifndef KIT_APP_APP_SERVER_LINK_H
#define KIT_APP_APP_SERVER_LINK_H

#include <string>

namespace kit {

class AppServerLink {
public:
    virtual ~AppServerLink() = default;

    // Opens the display. False, with one line for the user in `problem`,
    // when there is none.
    virtual bool Connect(std::string* problem) = 0;

    // The screen that the application's windows share with other processes,
    // named so that two spellings of one screen are equal; empty when its
    // windows are private to the process (an offscreen display).
    virtual std::string SharedScreen() = 0;

    // The token the launcher gave this launch to bring its window to the
    // front with (empty for none), which a later launch passes to the
    // running instance; and such a token passed, which the instance's next
    // window to come forward uses.
    virtual std::string LaunchToken() = 0;
    virtual void UseLaunchToken(const std::string& token) = 0;
};

// Installs the link (one for the process, never removed).
void SetAppServerLink(AppServerLink* link);

// The installed link, or null when the program has no windows.
AppServerLink* GetAppServerLink();

}  // namespace kit

#endif
