/*
 * Runs the whole application for a test and gives access to its window and files. Start() builds
 * the application, finds its window and starts the loop, and the input and geometry methods then
 * work on that window through kit::test::Read and the driver. Start() has to come first, because
 * those methods use the window, driver and run that it sets. The file methods need only the boot
 * volume.
 */
#include "MoravelFixture.h"

#include "Globals.h"

#include <ListView.h>

#include <cstdlib>

namespace {

// Climbs from `view` to the top, converting at each level. A null view returns `rect` unchanged,
// which suits the frame of a top-level view: it has no parent and is already in window
// coordinates.
BRect ToWindow(const BView* view, BRect rect) {
    for (; view != nullptr; view = view->Parent())
        rect = view->ConvertToParent(rect);
    return rect;
}

}  // namespace

void MoravelFixture::TearDown() {
    // The run was given a plain pointer to the application, so it goes before the application
    // does.
    fRun.reset();
    fDriver.reset();
    fApp.reset();
    kit::test::OffscreenTest::TearDown();
}

void MoravelFixture::Start() {
    fApp = std::make_unique<sApp>();
    fWindow = kit::test::FindWindow("Moravel");
    ASSERT_NE(fWindow, nullptr);
    fDriver.emplace(fWindow);
    fRun.emplace(fApp.get());
    ASSERT_TRUE(fDriver->Sync());
}

bool MoravelFixture::Ended() {
    return fRun->Join();
}

bool MoravelFixture::Running() {
    return !fRun->HasReturned();
}

BRect MoravelFixture::FrameOf(const char* viewName) {
    std::optional<BRect> frame = kit::test::Read<BRect>(fWindow, [this, viewName] {
        BView* view = fWindow->FindView(viewName);
        // Frame() is in the parent's coordinates, so the climb starts at the parent. An unknown
        // name gives the default, invalid BRect.
        return view != nullptr ? ToWindow(view->Parent(), view->Frame()) : BRect();
    });
    return frame.value_or(BRect());
}

BRect MoravelFixture::RowFrame(int index) {
    std::optional<BRect> frame =
        kit::test::Read<BRect>(fWindow, [index] { return ToWindow(blv, blv->ItemFrame(index)); });
    return frame.value_or(BRect());
}

BPoint MoravelFixture::Center(BRect frame) {
    // Drops the fraction to hit a whole pixel: a frame from 0 to 315 gives 157, not 157.5.
    return BPoint(static_cast<int>((frame.left + frame.right) / 2),
                  static_cast<int>((frame.top + frame.bottom) / 2));
}

bool MoravelFixture::SelectRow(int index) {
    if (!Driver().Click(Center(RowFrame(0))))
        return false;
    // The click has selected row 0, so row 8 takes eight Down keys (0x1f). The check at the end
    // catches keys that did not move the selection.
    for (int row = 0; row < index; row++) {
        if (!Driver().Key("\x1f"))
            return false;
    }
    return Selection() == index;
}

int32 MoravelFixture::Selection() {
    // A failed read gives -100, which stays distinct from the -1 of a list with no selection.
    return kit::test::Read<int32>(fWindow, [] { return blv->CurrentSelection(0); }).value_or(-100);
}

std::string MoravelFixture::FocusName() {
    return kit::test::Read<std::string>(
               fWindow,
               [this] {
                   BView* focus = fWindow->CurrentFocus();
                   return std::string(focus != nullptr ? focus->Name() : "(none)");
               })
        .value_or("(window gone)");
}

const std::filesystem::path& MoravelFixture::BootVolume() const {
    return fMovedBoot ? *fMovedBoot : BootFolder();
}

void MoravelFixture::MoveBootVolume(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    // The fixture's TempBootVolume puts the old value back at the end.
    setenv("MORAVEL_BOOT", folder.c_str(), 1);
    fMovedBoot = folder;
}

std::filesystem::path MoravelFixture::Settings() const {
    return BootVolume() / "home/config/settings/kernel/drivers/vesa";
}

std::optional<std::string> MoravelFixture::SettingsContent() const {
    // Keeps a missing file apart from an empty one.
    if (!std::filesystem::exists(Settings()))
        return std::nullopt;
    return Read(Settings());
}

std::filesystem::path MoravelFixture::ShutdownLog() const {
    return BootVolume() / "var/log/shutdown-requests";
}

std::string MoravelFixture::Read(const std::filesystem::path& path) {
    return kit::test::ReadFile(path);
}

void MoravelFixture::Write(const std::filesystem::path& path, const std::string& content) {
    kit::test::WriteFile(path, content);
}

std::string SettingsFor(const std::string& modeLine) {
    return "# This VESA mode was set by Moravel 1.1\n" + modeLine + "\n";
}
