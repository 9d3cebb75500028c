// How the process's display is chosen from its environment, where no display
// answers: each choice says in its one line what it tried. And the socket
// that names a Wayland display for single launch.
#include <gtest/gtest.h>

#include "server/Display.h"
#include "server/WaylandDisplay.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace kit {
namespace {

// SetUp clears these and TearDown restores them. A variable that starts to influence GetDisplay
// belongs here too, or the desktop running the tests would leak into the cases.
const char* const kVariables[] = {"KIT_DISPLAY_BACKEND", "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                                  "DISPLAY"};

struct ChoiceCase {
    const char* name;
    std::map<std::string, std::string> env;  // the rest of kVariables unset
    std::vector<std::string> said;           // in the error
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ChoiceCase; without it a failure would dump the raw bytes of the parameter.
void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << c.name;
}

class DisplayChoiceTest : public ::testing::TestWithParam<ChoiceCase> {
protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            // The value is copied into a string before unsetenv, which may invalidate the pointer
            // from getenv. An unset variable gets no entry, while one set to an empty string does,
            // so TearDown can tell them apart.
            if (const char* value = getenv(name))
                fSaved[name] = value;
            unsetenv(name);
        }
        SetDisplay(nullptr);
    }
    void TearDown() override {
        SetDisplay(nullptr);
        for (const char* name : kVariables) {
            // Removes what the case itself set. If WAYLAND_DISPLAY was unset before
            // DeadCompositorWithoutX, it has no entry in fSaved and ends unset again.
            unsetenv(name);
            if (fSaved.count(name))
                setenv(name, fSaved[name].c_str(), 1);
        }
    }
    std::map<std::string, std::string> fSaved;
};

// A socket path where no compositor is.
const char kNoCompositor[] = "/nonexistent/wayland-9";

TEST_P(DisplayChoiceTest, SaysWhatItTriedWhenNothingAnswers) {
    for (const auto& [name, value] : GetParam().env)
        setenv(name.c_str(), value.c_str(), 1);
    std::string error;
    EXPECT_EQ(GetDisplay(&error), nullptr);
    // Each part is looked for on its own, so the message may order and word the rest freely.
    for (const std::string& part : GetParam().said)
        EXPECT_NE(error.find(part), std::string::npos) << part << " not in: " << error;
}

// X11Forced sets WAYLAND_DISPLAY as well, to show that a forced backend decides which failure is
// reported.
INSTANTIATE_TEST_SUITE_P(
    Environments, DisplayChoiceTest,
    ::testing::Values(
        ChoiceCase{"Nothing", {}, {"WAYLAND_DISPLAY", "DISPLAY", "xvfb-run"}},
        // A compositor that does not answer leaves X11, which is not there.
        ChoiceCase{"DeadCompositorWithoutX", {{"WAYLAND_DISPLAY", kNoCompositor}}, {"DISPLAY"}},
        ChoiceCase{"WaylandForced",
                   {{"KIT_DISPLAY_BACKEND", "wayland"}, {"WAYLAND_DISPLAY", kNoCompositor}},
                   {"Wayland", kNoCompositor}},
        ChoiceCase{"X11Forced",
                   {{"KIT_DISPLAY_BACKEND", "x11"}, {"WAYLAND_DISPLAY", kNoCompositor}},
                   {"DISPLAY is not set"}},
        ChoiceCase{
            "UnknownBackend", {{"KIT_DISPLAY_BACKEND", "mir"}}, {"KIT_DISPLAY_BACKEND", "mir"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SocketCase {
    const char* name;
    const char* waylandDisplay;
    const char* runtimeDir;
    // Empty when the inputs name no socket.
    std::string path;
};

void PrintTo(const SocketCase& c, std::ostream* out) {
    *out << c.name;
}

class WaylandSocketPathTest : public ::testing::TestWithParam<SocketCase> {};

TEST_P(WaylandSocketPathTest, NamesOneSocketOneWay) {
    EXPECT_EQ(WaylandSocketPath(GetParam().waylandDisplay, GetParam().runtimeDir), GetParam().path);
}

// A null and an empty name both become wayland-0. A trailing slash on the folder must not change
// the result, since the path serves as an identity and two spellings would count as two displays.
// An absolute name needs no folder; a relative one needs an absolute folder, so "run" gives an
// empty path.
INSTANTIATE_TEST_SUITE_P(
    Names, WaylandSocketPathTest,
    ::testing::Values(
        SocketCase{"InRuntimeFolder", "wayland-1", "/run/user/1000", "/run/user/1000/wayland-1"},
        SocketCase{"RuntimeFolderWithSlash", "wayland-1", "/run/user/1000/",
                   "/run/user/1000/wayland-1"},
        SocketCase{"DefaultName", nullptr, "/run/user/1000", "/run/user/1000/wayland-0"},
        SocketCase{"EmptyName", "", "/run/user/1000", "/run/user/1000/wayland-0"},
        SocketCase{"Absolute", "/tmp/c/wayland-2", nullptr, "/tmp/c/wayland-2"},
        SocketCase{"NoRuntimeFolder", "wayland-1", nullptr, ""},
        SocketCase{"RelativeRuntimeFolder", "wayland-1", "run", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kit
