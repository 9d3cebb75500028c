// The main window destroyed by another client while an alert is up (as
// `xdotool windowclose` or a window manager's kill does): the program ends as
// its close box would once the alert is gone, and leaves no process without a
// window behind, which later launches would hand themselves over to.
#include "MoravelSessionTest.h"

#include <filesystem>
#include <fstream>

namespace e2e {
namespace {

enum class Alert { About, FailedSave };

struct GoneCase {
    const char* name;
    Alert alert;
    WindowManager windowManager;
};

void PrintTo(const GoneCase& c, std::ostream* out) {
    *out << c.name;
}

class MoravelWindowGoneTest : public MoravelSessionTest,
                              public ::testing::WithParamInterface<GoneCase> {
protected:
    XvfbOptions ServerOptions() const override {
        XvfbOptions options;
        options.windowManager = GetParam().windowManager;
        return options;
    }
};

TEST_P(MoravelWindowGoneTest, EndsOnceTheAlertIsGone) {
    if (GetParam().alert == Alert::FailedSave) {
        // A file where a folder must be: the save fails and says so.
        const std::string config = fSession->BootPath("/boot/home/config");
        std::filesystem::remove_all(config);
        std::ofstream(config) << "not a folder\n";
    }
    ASSERT_NO_FATAL_FAILURE(Launch());
    Click(GetParam().alert == Alert::About ? kLogo : kSaveButton);
    const Window alert = WaitForDialog();
    ASSERT_NE(alert, 0u) << "no alert: " << fSession->Stderr();

    XClient& client = fSession->Client();
    XDestroyWindow(client.Raw(), fWindow);
    XSync(client.Raw(), False);
    ASSERT_TRUE(client.WaitForDestroy(fWindow, kWait));
    EXPECT_FALSE(fSession->Process().HasExited()) << "ended while its alert was up";

    ASSERT_NO_FATAL_FAILURE(DismissWithEnter(alert));
    ExpectExitsWithZero();
}

INSTANTIATE_TEST_SUITE_P(
    Alerts, MoravelWindowGoneTest,
    ::testing::Values(GoneCase{"AboutBox", Alert::About, WindowManager::Absent},
                      GoneCase{"AboutBoxUnderOpenbox", Alert::About, WindowManager::Openbox},
                      GoneCase{"FailedSave", Alert::FailedSave, WindowManager::Absent},
                      GoneCase{"FailedSaveUnderOpenbox", Alert::FailedSave,
                               WindowManager::Openbox}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
