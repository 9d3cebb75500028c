// Moravel itself on the offscreen display: the application made as main()
// makes it, its loop run on a helper thread, and its window driven as a user
// would. Geometry helpers give the window coordinates of the controls.
#ifndef MORAVEL_TESTS_MORAVEL_FIXTURE_H
#define MORAVEL_TESTS_MORAVEL_FIXTURE_H

#include "sApp.h"

#include <Rect.h>
#include <View.h>
#include <Window.h>

#include "AppThread.h"
#include "LooperCall.h"
#include "OffscreenTest.h"
#include "WindowDriver.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class MoravelFixture : public kit::test::OffscreenTest {
protected:
    void TearDown() override;

    // Makes the application and starts its loop; the window is then shown.
    void Start();
    // Waits until Run() has returned.
    bool Ended();
    // True while Run() goes on.
    bool Running();

    BWindow* Window() const { return fWindow; }
    kit::test::WindowDriver& Driver() { return *fDriver; }

    // The frame of the named view, or of mode row `index`, in window coordinates.
    BRect FrameOf(const char* viewName);
    BRect RowFrame(int index);
    static BPoint Center(BRect frame);
    bool ClickView(const char* viewName) { return Driver().Click(Center(FrameOf(viewName))); }
    // For a button that opens an alert.
    bool ClickViewWithoutWaiting(const char* viewName) {
        return Driver().ClickWithoutWaiting(Center(FrameOf(viewName)));
    }
    // Selects mode row `index` as a user would: a click on the first row,
    // then Down until it is reached.
    bool SelectRow(int index);

    // The list's selection, read on the window's thread.
    int32 Selection();
    std::string FocusName();

    // The folder that stands for "/boot": the fixture's own, or the one a
    // test chose with MoveBootVolume().
    const std::filesystem::path& BootVolume() const;
    // Makes `folder`, a new folder inside BootFolder(), stand for "/boot".
    void MoveBootVolume(const std::filesystem::path& folder);

    std::filesystem::path Settings() const;
    std::optional<std::string> SettingsContent() const;
    std::filesystem::path ShutdownLog() const;
    static std::string Read(const std::filesystem::path& path);
    static void Write(const std::filesystem::path& path, const std::string& content);

private:
    std::unique_ptr<sApp> fApp;
    BWindow* fWindow = nullptr;
    std::optional<kit::test::WindowDriver> fDriver;
    std::optional<kit::test::AppThread> fRun;
    std::optional<std::filesystem::path> fMovedBoot;
};

// The expected content of the settings file for a mode line.
std::string SettingsFor(const std::string& modeLine);

#endif
