// The probe on a real session bus of the test's own, with the real
// accessibility bus launcher on it or without.
#include "accessibility/AccessibilityRequest.h"
#include "accessibility/SessionBus.h"

#include "PrivateBus.h"
#include "ScopedEnvironment.h"
#include "TempFolder.h"
#include "Timeouts.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using kit::test::kWait;

struct SessionCase {
    const char* name;
    bool launcher;
    bool isEnabled;
    bool screenReaderEnabled;
    bool expected;
};

void PrintTo(const SessionCase& c, std::ostream* os) {
    *os << c.name;
}

class SessionBus : public ::testing::TestWithParam<SessionCase> {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(bus_.Start(&why)) << why;
    }

    // Starts the launcher and sets its properties, checking that it holds them.
    void StartLauncher(bool isEnabled, bool screenReaderEnabled) {
        std::string why;
        ASSERT_TRUE(bus_.StartAccessibilityLauncher(&why)) << why;
        ASSERT_EQ(bus_.Status("IsEnabled"), false) << "the launcher's settings are not fresh";
        ASSERT_EQ(bus_.Status("ScreenReaderEnabled"), false);
        // Turning the screen reader on turns IsEnabled on too; it may be turned off after.
        ASSERT_TRUE(bus_.SetStatus("ScreenReaderEnabled", screenReaderEnabled));
        ASSERT_TRUE(bus_.SetStatus("IsEnabled", isEnabled));
        ASSERT_EQ(bus_.Status("IsEnabled"), isEnabled);
        ASSERT_EQ(bus_.Status("ScreenReaderEnabled"), screenReaderEnabled);
    }

    kit::test::TempFolder folder_;
    kit::test::PrivateBus bus_{folder_};
};

TEST_P(SessionBus, AnswersAsTheLauncherSays) {
    const SessionCase& c = GetParam();
    if (c.launcher) {
        ASSERT_NO_FATAL_FAILURE(StartLauncher(c.isEnabled, c.screenReaderEnabled));
    }
    EXPECT_EQ(kit::SessionAsksForAccessibility(bus_.Address(), kWait), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Launcher, SessionBus,
                         ::testing::Values(SessionCase{"Enabled", true, true, false, true},
                                           SessionCase{"ScreenReader", true, false, true, true},
                                           SessionCase{"BothOff", true, false, false, false},
                                           SessionCase{"NoLauncher", false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class SessionBusEnvironment : public SessionBus {};

// The process's own environment decides first; what it leaves open, the
// session on its bus answers.
TEST_F(SessionBusEnvironment, AccessibilityRequestedAsksTheSessionOfTheEnvironment) {
    ASSERT_NO_FATAL_FAILURE(StartLauncher(true, false));
    kit::test::ScopedEnvironment environment;
    environment.Set("DBUS_SESSION_BUS_ADDRESS", bus_.Address().c_str());
    environment.Set("NO_AT_BRIDGE", nullptr);
    environment.Set("GNOME_ACCESSIBILITY", nullptr);
    environment.Set("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", nullptr);
    EXPECT_TRUE(kit::AccessibilityRequested(kWait));

    environment.Set("NO_AT_BRIDGE", "1");
    EXPECT_FALSE(kit::AccessibilityRequested(kWait));
}

}  // namespace
