/*
 * Checks how environment variables decide whether accessibility is wanted. A table of variable
 * sets goes to the decision through a lookup function, without touching the real environment, and
 * tells three answers apart: yes, no, and ask the session. The last test then changes the process
 * environment step by step, with a bus address where nothing listens, so that an undecided
 * environment ends as no.
 */
#include "accessibility/AccessibilityRequest.h"

#include "ScopedEnvironment.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

namespace {

using kit::AccessibilityAsk;

struct EnvironmentCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // A variable left out here is unset, which is not the same as one set to an empty string.
    std::map<std::string, std::string> variables;
    AccessibilityAsk expected;
};

// GoogleTest finds this by its argument's namespace and prints the name in failures, rather than
// the bytes of the struct.
void PrintTo(const EnvironmentCase& c, std::ostream* os) {
    *os << c.name;
}

const char kBus[] = "unix:path=/run/user/1000/bus";

class AccessibilityFromEnvironment : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(AccessibilityFromEnvironment, Says) {
    const auto& variables = GetParam().variables;
    // Answers like getenv, with null for an unset variable. The strings belong to the test
    // parameter, so the pointers outlive the call.
    const auto lookup = [&variables](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(kit::AccessibilityFromEnvironment(lookup), GetParam().expected);
}

// The cases fix an order of precedence: without a bus address, or with an empty one, the answer is
// No whatever else is set; then NO_AT_BRIDGE of 1 says No; then either switch at 1 says Yes. A
// value of 0 counts as not set, so the session is asked.
INSTANTIATE_TEST_SUITE_P(
    Switches, AccessibilityFromEnvironment,
    ::testing::Values(
        EnvironmentCase{"SessionBusAlone",
                        {{"DBUS_SESSION_BUS_ADDRESS", kBus}},
                        AccessibilityAsk::AskTheSession},
        EnvironmentCase{"NoSessionBus", {}, AccessibilityAsk::No},
        EnvironmentCase{
            "EmptySessionBus", {{"DBUS_SESSION_BUS_ADDRESS", ""}}, AccessibilityAsk::No},
        EnvironmentCase{"NoBridge",
                        {{"DBUS_SESSION_BUS_ADDRESS", kBus}, {"NO_AT_BRIDGE", "1"}},
                        AccessibilityAsk::No},
        EnvironmentCase{"NoBridgeOutweighsAlwaysOn",
                        {{"DBUS_SESSION_BUS_ADDRESS", kBus},
                         {"NO_AT_BRIDGE", "1"},
                         {"GNOME_ACCESSIBILITY", "1"},
                         {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}},
                        AccessibilityAsk::No},
        EnvironmentCase{"NoBridgeOtherThanOne",
                        {{"DBUS_SESSION_BUS_ADDRESS", kBus}, {"NO_AT_BRIDGE", "0"}},
                        AccessibilityAsk::AskTheSession},
        EnvironmentCase{"Gnome",
                        {{"DBUS_SESSION_BUS_ADDRESS", kBus}, {"GNOME_ACCESSIBILITY", "1"}},
                        AccessibilityAsk::Yes},
        EnvironmentCase{
            "Qt",
            {{"DBUS_SESSION_BUS_ADDRESS", kBus}, {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}},
            AccessibilityAsk::Yes},
        EnvironmentCase{"GnomeOtherThanOne",
                        {{"DBUS_SESSION_BUS_ADDRESS", kBus}, {"GNOME_ACCESSIBILITY", "0"}},
                        AccessibilityAsk::AskTheSession},
        EnvironmentCase{"AlwaysOnWithoutASessionBus",
                        {{"GNOME_ACCESSIBILITY", "1"}, {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}},
                        AccessibilityAsk::No}),
    [](const auto& info) { return std::string(info.param.name); });

// With a session bus that is not there, only the environment can say yes.
TEST(AccessibilityRequested, ReadsTheProcessEnvironment) {
    kit::test::TempFolder folder;
    kit::test::ScopedEnvironment environment;
    environment.Set("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + folder / "no-bus").c_str());
    environment.Set("NO_AT_BRIDGE", nullptr);
    environment.Set("GNOME_ACCESSIBILITY", nullptr);
    environment.Set("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", nullptr);
    EXPECT_FALSE(kit::AccessibilityRequested(std::chrono::seconds(20)));

    environment.Set("GNOME_ACCESSIBILITY", "1");
    EXPECT_TRUE(kit::AccessibilityRequested(std::chrono::seconds(20)));

    // GNOME_ACCESSIBILITY is still 1 from the step before, so this shows the refusal winning over
    // it.
    environment.Set("NO_AT_BRIDGE", "1");
    EXPECT_FALSE(kit::AccessibilityRequested(std::chrono::seconds(20)));
}

}  // namespace
