// The accessibility layer on its own, without the bridge: the test's own
// AccessibleViews installed as the interface kit's hooks, its events written
// down, and a window built as the program builds its settings window (a
// plain view holding a list of modes in a scroll view, three buttons and a
// logo button with a picture and no label).
#ifndef KIT_TEST_ACCESSIBLE_VIEWS_TEST_H
#define KIT_TEST_ACCESSIBLE_VIEWS_TEST_H

#include "AppTest.h"
#include "EventLog.h"
#include "LooperCall.h"
#include "RecordingEvents.h"
#include "TreeWalk.h"
#include "WindowDriver.h"

#include "accessibility/AccessibleViews.h"

#include <Button.h>
#include <Handler.h>
#include <ListView.h>
#include <PictureButton.h>
#include <ScrollView.h>
#include <View.h>
#include <Window.h>

#include <memory>
#include <string>
#include <vector>

namespace kit::test {

// Logs each message it gets by its code ("save").
class CommandLog : public BHandler {
public:
    CommandLog() : BHandler("commands") {}
    void MessageReceived(BMessage* message) override;

    EventLog log;
};

class AccessibleViewsTest : public AppTest {
protected:
    // The settings window: its title, and where it and its views are.
    static constexpr const char* kTitle = "Title \n";
    static constexpr float kLeft = 100;
    static constexpr float kTop = 100;
    static const std::vector<std::string> kModes;  // more rows than the list shows

    void SetUp() override;
    void TearDown() override;

    // Builds the settings window, shows it and waits until it is active.
    void ShowSettingsWindow();
    // Shows an empty window over it (which takes the activation).
    BWindow* ShowOtherWindow(const char* title);

    // The id of the first node with that role and name, walking from the
    // application; kNoAccessible (and a failure) when there is none.
    AccessibleId IdOf(AccessibleRole role, const std::string& name);

    AccessibleViews fViews;
    RecordingEvents fEvents;
    CommandLog fCommands;  // the buttons' target, in the settings window

    BWindow* fWindow = nullptr;
    BView* fMain = nullptr;
    BScrollView* fScroll = nullptr;
    BListView* fList = nullptr;
    BButton* fSave = nullptr;
    BButton* fReboot = nullptr;
    BButton* fCancel = nullptr;
    BPictureButton* fLogo = nullptr;
    std::unique_ptr<WindowDriver> fDriver;

private:
    AccessibilityHooks* fPreviousHooks = nullptr;
};

}  // namespace kit::test

#endif
