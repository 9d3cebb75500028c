// The icons Moravel's window gives the display, from the program's own
// resources: all of them where the display shows them (X11's task bars),
// none where the desktop finds them by the program's name (a Wayland
// compositor, by the app_id), which then need not be read at all.
#include "sApp.h"

#include <Window.h>

#include "OffscreenTest.h"
#include "WindowDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

using kit::test::WindowDriver;

class IconlessDisplay : public kit::OffscreenDisplay {
public:
    bool ShowsWindowIcons() const override { return false; }
};

class WindowIconsTest : public kit::test::OffscreenTest {
protected:
    // The icons the main window asked the display for.
    std::optional<std::vector<kit::WindowIcon>> IconsOfTheWindow() {
        BWindow* window = kit::test::FindWindow("Moravel");
        if (window == nullptr)
            return std::nullopt;
        WindowDriver driver(window);
        if (!driver.Sync())
            return std::nullopt;
        std::optional<kit::OffscreenDisplay::WindowInfo> info = driver.Info();
        if (!info)
            return std::nullopt;
        return info->request.icons;
    }
};

TEST_F(WindowIconsTest, ADisplayThatShowsIconsGetsTheResourcesOnes) {
    sApp app;
    std::optional<std::vector<kit::WindowIcon>> icons = IconsOfTheWindow();
    ASSERT_TRUE(icons);
    for (int32 size : {16, 32}) {
        EXPECT_TRUE(std::any_of(icons->begin(), icons->end(),
                                [size](const kit::WindowIcon& icon) {
                                    return icon.width == size && icon.height == size &&
                                           icon.argb.size() == size_t(size * size);
                                }))
            << "no icon of " << size;
    }
}

TEST_F(WindowIconsTest, ADisplayThatShowsNoneGetsNone) {
    kit::SetDisplay(std::make_unique<IconlessDisplay>());
    sApp app;
    std::optional<std::vector<kit::WindowIcon>> icons = IconsOfTheWindow();
    ASSERT_TRUE(icons);
    EXPECT_TRUE(icons->empty());
}

}  // namespace
