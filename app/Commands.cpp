// What the window's buttons do.
#include "sView.h"

#include "Globals.h"

#include "DriverSettings.h"
#include "ModeTable.h"

#include <Alert.h>
#include <Application.h>
#include <Message.h>

#include <stdlib.h>

#include <string>

namespace {

const char kAboutTitle[] = "Moravel \n";
const char kAboutText[] =
    "Moravel V.1.1\n\n"
    "A no-fuss VESA mode selection program for people with unsupported video cards.\n\n"
    "Copyright (c) 2026 the Moravel authors.\n"
    "Free software under the MIT License.\n";

// Writes the driver settings file for the list's selection. When that fails,
// tells the user why and returns false: nothing was changed, and the window
// stays open so that they can try again or cancel.
bool SaveSelection() {
    selectedMode = blv->CurrentSelection(0);
    FileStatus status = WritePrefs();
    if (status.Ok())
        return true;

    std::string text = "The display mode could not be saved.\n\n" + status.Describe() +
                       "\n\nThe driver settings were not changed.";
    BAlert* alert = new BAlert("Moravel: not saved", text.c_str(), "OK", NULL, NULL,
                               B_WIDTH_AS_USUAL, B_STOP_ALERT);
    alert->Go();
    return false;
}

}  // namespace

void sView::MessageReceived(BMessage* message) {
    switch (message->what) {
        case 'save':
            if (SaveSelection())
                be_app->PostMessage(B_QUIT_REQUESTED);
            break;
        case 'rebt':
            if (SaveSelection()) {
                // Its result is ignored: the program quits whatever it returned.
                [[maybe_unused]] const int ignored = system("shutdown");
                be_app->PostMessage(B_QUIT_REQUESTED);
            }
            break;
        case 'cncl':
            be_app->PostMessage(B_QUIT_REQUESTED);
            break;
        case 'abot':
            about = new BAlert(kAboutTitle, kAboutText, "Nice to know.", NULL, NULL,
                               B_WIDTH_FROM_LABEL, B_IDEA_ALERT);
            about->Go();
            break;
        default:
            BView::MessageReceived(message);
            break;
    }
}
