// The Wayland display backend itself under private headless compositors:
// opened and closed at once, as a later launch that hands over to the
// running one does, it ends clean, whether the compositor decorates windows
// (sway) or libdecor does (Weston), whose plugin must have had its first
// events before it is let go.
#include <gtest/gtest.h>

#include "server/WaylandDisplay.h"

#include "ScopedEnvironment.h"
#include "TempFolder.h"
#include "WaylandEnvironment.h"

namespace e2e {
namespace {

class WaylandDisplayTest : public ::testing::TestWithParam<WaylandEnvironment> {};

TEST_P(WaylandDisplayTest, OpenedAndClosedAtOnceEndsClean) {
    std::string missing;
    if (!Installed(GetParam(), &missing))
        GTEST_SKIP() << "not installed: " << missing;
    kit::test::TempFolder folder;
    std::string error;
    std::unique_ptr<WaylandCompositor> compositor =
        StartCompositor(GetParam(), folder.Path(), &error);
    ASSERT_TRUE(compositor) << error;
    kit::test::ScopedEnvironment environment(compositor->ClientEnv());
    for (int open = 0; open < 20; open++) {
        std::unique_ptr<kit::Display> display = kit::OpenWaylandDisplay(&error);
        ASSERT_TRUE(display) << error;
    }
}

// The compositors that decorate windows and those that leave it to libdecor.
INSTANTIATE_TEST_SUITE_P(Desktops, WaylandDisplayTest, ::testing::ValuesIn([] {
                             std::vector<WaylandEnvironment> two;
                             for (const WaylandEnvironment& e : WaylandEnvironments()) {
                                 if (e.compositor != Compositor::Mutter && e.scale == 1)
                                     two.push_back(e);
                             }
                             return two;
                         }()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
