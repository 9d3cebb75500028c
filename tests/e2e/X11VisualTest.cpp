// What a window of the X11 display shows on each kind of screen: every pixel
// of the surface presented to it, in its place, in the nearest colour that
// the visual has. True colour within half a step of each channel; the 8-bit
// colormap in the palette's nearest colour, exactly. Neighbouring pixels
// differ widely, so that a pixel or a row out of place shows.
// GoogleTest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "server/X11Display.h"

#include "RecordingListener.h"
#include "XClient.h"
#include "Xvfb.h"

#include <GraphicsDefs.h>

#include <cstdlib>
#include <sstream>

namespace e2e {
namespace {

const milliseconds kWait(10000);

struct VisualCase {
    const char* name;
    int depth;
    int tolerance;  // per channel, on true colour
    int colours;    // in the picture: a colormap has room for so many only
};

void PrintTo(const VisualCase& c, std::ostream* out) {
    *out << c.name;
}

uint32_t Scramble(uint32_t value) {
    value ^= value >> 13;
    value *= 0x5bd1e995u;
    value ^= value >> 15;
    return value;
}

// One of `colours` colours, which has little to do with its neighbours'.
uint32_t PictureColour(int x, int y, int colours) {
    const uint32_t which =
        Scramble(static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u) %
        static_cast<uint32_t>(colours);
    return Scramble(which * 2654435761u) & 0xffffff;
}

uint32_t PaletteNearest(uint32_t rgb) {
    const color_map* palette = system_colors();
    const int rgb15 = ((rgb >> 19) & 31) << 10 | ((rgb >> 11) & 31) << 5 | ((rgb >> 3) & 31);
    const rgb_color c = palette->color_list[palette->index_map[rgb15]];
    return static_cast<uint32_t>(c.red) << 16 | static_cast<uint32_t>(c.green) << 8 | c.blue;
}

class X11VisualTest : public ::testing::TestWithParam<VisualCase> {
protected:
    // The first pixel of `content` that is not the surface's as this visual
    // shows it, described; empty when there is none.
    std::string FirstWrongPixel(cairo_surface_t* content) const {
        const VisualCase& visual = GetParam();
        for (int y = 0; y < kHeight; y++) {
            for (int x = 0; x < kWidth; x++) {
                const uint32_t sent = PictureColour(x, y, visual.colours);
                const uint32_t shown = PixelAt(content, x, y);
                bool right = true;
                if (visual.depth == 8) {
                    right = shown == PaletteNearest(sent);
                } else {
                    for (int shift : {16, 8, 0}) {
                        const int difference = static_cast<int>((shown >> shift) & 0xff) -
                                               static_cast<int>((sent >> shift) & 0xff);
                        right = right && std::abs(difference) <= visual.tolerance;
                    }
                }
                if (!right) {
                    std::ostringstream text;
                    text << std::hex << "0x" << sent << " shown as 0x" << shown << std::dec
                         << " at " << x << "," << y;
                    return text.str();
                }
            }
        }
        return "";
    }

    static const int kWidth = 316;
    static const int kHeight = 161;
};

TEST_P(X11VisualTest, ShowsEveryPixelInItsPlaceInTheNearestColour) {
    std::string error;
    XvfbOptions options;
    options.depth = GetParam().depth;
    std::unique_ptr<Xvfb> server = Xvfb::Start(&error, options);
    ASSERT_TRUE(server) << error;
    std::unique_ptr<XClient> client = XClient::Connect(server->Name(), &error);
    ASSERT_TRUE(client) << error;
    std::unique_ptr<kit::Display> display = kit::OpenX11Display(server->Name().c_str(), &error);
    ASSERT_TRUE(display) << error;

    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight));
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < kHeight; y++) {
        for (int x = 0; x < kWidth; x++)
            reinterpret_cast<uint32_t*>(data + y * stride)[x] =
                PictureColour(x, y, GetParam().colours);
    }
    cairo_surface_mark_dirty(surface.get());

    kit::WindowRequest request;
    request.title = GetParam().name;
    request.width = kWidth;
    request.height = kHeight;
    RecordingListener listener;
    const kit::display_window_id id = display->CreateWindow(request, &listener);
    display->Present(id, surface.get());
    display->ShowWindow(id);
    const Window window = client->WaitForWindow(
        [&](Window w) { return client->NetWmName(w) == GetParam().name; }, kWait);
    ASSERT_NE(window, 0u);

    std::string wrong = "nothing shown";
    client->WaitForContent(
        window,
        [&](cairo_surface_t* content) {
            wrong = FirstWrongPixel(content);
            return wrong.empty();
        },
        kWait);
    EXPECT_EQ(wrong, "");
}

INSTANTIATE_TEST_SUITE_P(Visuals, X11VisualTest,
                         ::testing::Values(VisualCase{"TrueColor24", 24, 0, 1 << 24},
                                           VisualCase{"TrueColor16", 16, 5, 1 << 24},
                                           VisualCase{"TrueColor30", 30, 1, 1 << 24},
                                           VisualCase{"Colormap8", 8, 0, 48}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
