// The frame of a test that uses the real program as a user would: a private
// X server and boot volume, the program launched on them, and what a user
// does and sees.
#ifndef E2E_MORAVEL_SESSION_TEST_H
#define E2E_MORAVEL_SESSION_TEST_H

#include <gtest/gtest.h>

#include "AppSession.h"
#include "MoravelScreen.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace e2e {

extern const milliseconds kWait;
extern const char kSettingsFile[];
extern const char kRequestLog[];

// What the program writes for row 7, "1024 x  768 x 16".
extern const char kRowSevenSettings[];

class MoravelSessionTest : public ::testing::Test {
protected:
    // Starts the X server (as ServerOptions() says); the boot volume may be
    // changed before Launch.
    void SetUp() override;
    virtual XvfbOptions ServerOptions() const { return {}; }

    // Launches the program (or the copy of it at `program`) and waits until
    // its window shows every control. Fails the test when it does not.
    void Launch(const std::map<std::string, std::optional<std::string>>& env = {},
                const std::string& program = "");
    // The same, with `setup` run by the shell first (a ulimit, say), which
    // then becomes the program.
    void LaunchAfter(const std::string& setup);

    // Moves the pointer to `where` in the main window and clicks.
    void Click(Point where, int button = 1, int times = 1);
    // Types the keys into the main window.
    void Type(const std::vector<std::string>& keys);
    // Waits until the row through y shows as selected.
    bool WaitForRowSelected(int y);
    // Waits for the program's second window; 0 when none came.
    Window WaitForDialog();
    // Dismisses a dialog with Enter and waits until it is gone.
    void DismissWithEnter(Window dialog);
    // Waits for the program to end and expects that it ended with 0.
    void ExpectExitsWithZero();

    // A file on the boot volume, byte for byte; nothing when it cannot be read.
    std::optional<std::string> ReadBootFile(const std::string& platformPath);

    std::unique_ptr<AppSession> fSession;
    // Waits for the launched program's window, painted.
    void AwaitWindow();
    Window fWindow = 0;
};

}  // namespace e2e

#endif
