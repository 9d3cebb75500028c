// Ten thousand random mouse and key events on Moravel's window: clicks and
// drags on every control, the scroll bar included, Tab and Shift+Tab, the
// list's keys, Space and Enter, the wheel, plain moves, and the about box
// whenever the logo opens it. Everything but the three buttons that end the
// program. The program must keep handling input, and a save at the end must
// write the row that is selected then.
//
// The events are drawn from a seeded generator; MORAVEL_STORM_SEED replaces
// the seed, and every failure names it, so that a failing run can be repeated.
#include "MoravelFixture.h"

#include "Globals.h"
#include "ModeTable.h"

#include <Alert.h>
#include <Button.h>
#include <InterfaceDefs.h>
#include <ListView.h>
#include <ScrollBar.h>
#include <ScrollView.h>

#include "interface/ScrollBarLayout.h"

#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kit::InputEvent;

constexpr int kEvents = 10000;
constexpr uint32 kDefaultSeed = 20260101;
const char kAboutTitle[] = "Moravel \n";
// The buttons that end the program.
const char* const kEnders[] = {"Save", "Save & Reboot", "Cancel"};

uint32 StormSeed() {
    const char* text = getenv("MORAVEL_STORM_SEED");
    if (text == nullptr || *text == '\0')
        return kDefaultSeed;
    return static_cast<uint32>(strtoul(text, nullptr, 0));
}

BRect ToWindow(const BView* view, BRect rect) {
    for (; view != nullptr; view = view->Parent())
        rect = view->ConvertToParent(rect);
    return rect;
}

std::string ModeLine(int32 row) {
    const VesaMode& mode = row >= 0 && row < kModeCount ? kModeTable[row] : kFallbackMode;
    std::ostringstream line;
    line << "mode " << mode.width << ' ' << mode.height << ' ' << mode.depth;
    return line.str();
}

class InputStorm : public MoravelFixture {
protected:
    // Where things are now, in window coordinates, read on the window's thread.
    struct Scene {
        BRect bounds;
        BRect list;               // the visible part of the list
        std::vector<BRect> rows;  // the visible part of each row; invalid when hidden
        BRect bar;
        BRect decrement;
        BRect increment;
        BRect track;
        BRect thumb;  // invalid when there is nothing to scroll
        BRect logo;
        std::vector<BRect> enders;
    };

    Scene Look() {
        return kit::test::Read<Scene>(
                   Window(),
                   [this] {
                       Scene scene;
                       BWindow* window = Window();
                       scene.bounds = window->Bounds();
                       scene.list = ToWindow(blv->Parent(), blv->Frame());
                       for (int32 i = 0; i < blv->CountItems(); i++)
                           scene.rows.push_back(ToWindow(blv, blv->ItemFrame(i)) & scene.list);
                       BScrollBar* bar = blv->ScrollBar(B_VERTICAL);
                       float min = 0, max = 0;
                       bar->GetRange(&min, &max);
                       kit::ScrollBarLayout layout(bar->Bounds(), B_VERTICAL, min, max,
                                                   bar->Proportion(), bar->Value());
                       scene.bar = ToWindow(bar, bar->Bounds());
                       scene.decrement = ToWindow(bar, layout.Decrement());
                       scene.increment = ToWindow(bar, layout.Increment());
                       scene.track = ToWindow(bar, layout.Track());
                       scene.thumb = layout.HasThumb() ? ToWindow(bar, layout.Thumb()) : BRect();
                       BView* logo = window->FindView("logo");
                       scene.logo = ToWindow(logo, logo->Bounds());
                       for (const char* name : kEnders) {
                           BView* button = window->FindView(name);
                           scene.enders.push_back(ToWindow(button, button->Bounds()));
                       }
                       return scene;
                   })
            .value_or(Scene());
    }

    // The name of the view that a press at `where` reaches; "" for none.
    std::string ViewAt(BPoint where) {
        return kit::test::Read<std::string>(
                   Window(),
                   [this, where] {
                       BView* view = Window()->FindView(where);
                       return std::string(view != nullptr ? view->Name() : "");
                   })
            .value_or("(window gone)");
    }

    std::string Where() const {
        std::ostringstream where;
        where << "MORAVEL_STORM_SEED=" << fSeed << ", event " << fEvents << " of " << kEvents;
        return where.str();
    }

    // A press or a release must stay well clear of the buttons that end the
    // program, a pixel of slack around each.
    bool Safe(const Scene& scene, BPoint where) const {
        for (BRect ender : scene.enders) {
            if (ender.InsetByCopy(-2, -2).Contains(where))
                return false;
        }
        return true;
    }

    BPoint Inside(BRect rect) {
        std::uniform_int_distribution<int> x(static_cast<int>(rect.left),
                                             static_cast<int>(rect.right));
        std::uniform_int_distribution<int> y(static_cast<int>(rect.top),
                                             static_cast<int>(rect.bottom));
        int px = x(fRandom);
        return BPoint(px, y(fRandom));
    }

    // A point anywhere in `rect` that a press may reach, or else anywhere
    // safe in the window.
    BPoint SafeInside(const Scene& scene, BRect rect) {
        for (int tries = 0; tries < 20 && rect.IsValid(); tries++) {
            BPoint where = Inside(rect);
            if (Safe(scene, where))
                return where;
        }
        for (;;) {
            BPoint where = Inside(scene.bounds);
            if (Safe(scene, where))
                return where;
        }
    }

    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(fRandom); }
    bool Chance(int percent) { return Pick(100) < percent; }

    // Sends one event to the main window and waits until it was handled.
    bool Send(const InputEvent& event, bool wait = true) {
        fEvents++;
        if (Display().Inject(Driver().Id(), event) != B_OK)
            return false;
        return !wait || Driver().Sync();
    }
    bool Mouse(InputEvent::Type type, BPoint where, uint32 buttons, int32 clicks = 1,
               bool wait = true) {
        InputEvent event;
        event.type = type;
        event.x = where.x;
        event.y = where.y;
        event.buttons = buttons;
        event.clicks = clicks;
        return Send(event, wait);
    }
    bool Key(InputEvent::Type type, char key, uint32 modifiers, bool wait = true) {
        InputEvent event;
        event.type = type;
        event.bytes = std::string(1, key);
        event.modifiers = modifiers;
        return Send(event, wait);
    }

    // The about box is up: dismisses it with Enter or a click on its button,
    // and waits until the main window handles input again.
    void DismissAbout() {
        BAlert* alert = dynamic_cast<BAlert*>(kit::test::WaitForWindow(kAboutTitle));
        ASSERT_NE(alert, nullptr) << "the about box did not open; " << Where();
        fAlerts++;
        kit::test::WindowDriver box(alert);
        if (Chance(50)) {
            ASSERT_TRUE(box.KeyDownWithoutWaiting("\n")) << Where();
        } else {
            BRect button = kit::test::Read<BRect>(alert, [alert] {
                               BButton* button = alert->ButtonAt(0);
                               return button->ConvertToParent(button->Bounds());
                           }).value_or(BRect());
            ASSERT_TRUE(button.IsValid()) << Where();
            ASSERT_TRUE(box.ClickWithoutWaiting(Center(button))) << Where();
        }
        fAlertEvents += 2;
        ASSERT_TRUE(Driver().Sync()) << "the window did not come back; " << Where();
        ASSERT_EQ(Display().Windows().size(), 1u) << "the about box stayed; " << Where();
    }

    // A press at `from`, moves to `path` with the button held, and the
    // release at `to`. The logo answers a release inside it with the about
    // box, which holds the window until it is dismissed.
    void Gesture(const Scene& scene, BPoint from, const std::vector<BPoint>& path, BPoint to,
                 int32 clicks = 1) {
        ASSERT_TRUE(Safe(scene, from) && Safe(scene, to));
        uint32 buttons = Chance(85) ? B_PRIMARY_MOUSE_BUTTON : B_SECONDARY_MOUSE_BUTTON;
        bool onLogo = ViewAt(from) == "logo";
        ASSERT_TRUE(Mouse(InputEvent::Type::MouseDown, from, buttons, clicks)) << Where();
        for (BPoint where : path)
            ASSERT_TRUE(Mouse(InputEvent::Type::MouseMoved, where, buttons)) << Where();
        bool opensAbout = onLogo && scene.logo.Contains(to);
        ASSERT_TRUE(Mouse(InputEvent::Type::MouseUp, to, 0, 1, !opensAbout)) << Where();
        if (opensAbout)
            DismissAbout();
    }

    // Somewhere in the window, or a little outside it, for moves.
    BPoint Anywhere(const Scene& scene) { return Inside(scene.bounds.InsetByCopy(-12, -12)); }

    void Click(const Scene& scene, BRect rect) {
        BPoint where = SafeInside(scene, rect);
        Gesture(scene, where, {}, where, Chance(15) ? 2 : 1);
    }

    void Drag(const Scene& scene) {
        BPoint from = SafeInside(scene, scene.bounds);
        std::vector<BPoint> path;
        for (int steps = 1 + Pick(5); steps > 0; steps--)
            path.push_back(Anywhere(scene));
        Gesture(scene, from, path, SafeInside(scene, scene.bounds.InsetByCopy(-12, -12)));
    }

    void ThumbDrag(const Scene& scene) {
        if (!scene.thumb.IsValid())
            return Click(scene, scene.track);
        BPoint from = SafeInside(scene, scene.thumb);
        std::vector<BPoint> path;
        BPoint at = from;
        for (int steps = 1 + Pick(6); steps > 0; steps--) {
            at.y += Pick(61) - 30;
            at.x = from.x + Pick(21) - 10;
            path.push_back(at);
        }
        BPoint to = Safe(scene, at) ? at : from;
        Gesture(scene, from, path, to);
    }

    void AnyKey() {
        static const char kKeys[] = {B_UP_ARROW, B_DOWN_ARROW, B_LEFT_ARROW, B_RIGHT_ARROW,
                                     B_HOME,     B_END,        B_PAGE_UP,    B_PAGE_DOWN,
                                     B_TAB,      B_TAB,        B_SPACE,      B_ENTER};
        char key = kKeys[Pick(std::size(kKeys))];
        uint32 modifiers = Chance(30) ? B_SHIFT_KEY : 0;
        bool opensAbout = false;
        if (key == B_SPACE || key == B_ENTER) {
            std::string focus = FocusName();
            for (const char* ender : kEnders) {
                if (focus == ender) {
                    fSkippedKeys++;
                    return;
                }
            }
            opensAbout = focus == "logo";
        }
        ASSERT_TRUE(Key(InputEvent::Type::KeyDown, key, modifiers, !opensAbout)) << Where();
        if (opensAbout)
            DismissAbout();
        if (!HasFatalFailure()) {
            ASSERT_TRUE(Key(InputEvent::Type::KeyUp, key, modifiers)) << Where();
        }
    }

    void Wheel(const Scene& scene) {
        InputEvent event;
        event.type = InputEvent::Type::Wheel;
        BPoint where = Chance(60) ? Inside(scene.list) : Inside(scene.bounds);
        event.x = where.x;
        event.y = where.y;
        static const float kDeltas[] = {-3, -1, -0.5f, 0.5f, 1, 2, 5};
        event.wheelY = kDeltas[Pick(std::size(kDeltas))];
        ASSERT_TRUE(Send(event)) << Where();
    }

    void Move(const Scene& scene) {
        ASSERT_TRUE(Mouse(InputEvent::Type::MouseMoved, Anywhere(scene), 0)) << Where();
    }

    // One random action of a few events.
    void Act() {
        Scene scene = Look();
        ASSERT_TRUE(scene.bounds.IsValid()) << "the window is gone; " << Where();
        switch (Pick(14)) {
            case 0:
            case 1: {
                std::vector<int> shown;
                for (int i = 0; i < static_cast<int>(scene.rows.size()); i++) {
                    if (scene.rows[i].IsValid())
                        shown.push_back(i);
                }
                Click(scene, shown.empty() ? scene.list : scene.rows[shown[Pick(shown.size())]]);
                break;
            }
            case 2:
                Click(scene, Chance(50) ? scene.decrement : scene.increment);
                break;
            case 3:
                Click(scene, scene.track);
                break;
            case 4:
                ThumbDrag(scene);
                break;
            case 5:
                if (Chance(25))
                    Click(scene, scene.logo);
                else
                    Move(scene);
                break;
            case 6:
                Drag(scene);
                break;
            case 7:
                Click(scene, scene.bounds);
                break;
            case 8:
            case 9:
                Wheel(scene);
                break;
            case 10:
                Move(scene);
                break;
            default:
                AnyKey();
                break;
        }
    }

    uint32 fSeed = StormSeed();
    std::mt19937 fRandom{fSeed};
    int fEvents = 0;
    int fAlerts = 0;
    int fAlertEvents = 0;
    int fSkippedKeys = 0;
};

TEST_F(InputStorm, TheWindowKeepsGoingAndSavesTheLastSelection) {
    Start();
    while (fEvents < kEvents) {
        Act();
        if (HasFatalFailure())
            return;
        int32 selection = Selection();
        ASSERT_TRUE(selection >= -1 && selection < kModeCount)
            << "selection " << selection << "; " << Where();
    }
    EXPECT_GT(fAlerts, 0) << "the storm never opened the about box; " << Where();

    int32 selected = Selection();
    ASSERT_NE(selected, -100) << Where();
    ASSERT_TRUE(ClickViewWithoutWaiting("Save")) << Where();
    ASSERT_TRUE(Ended()) << "the program did not end; " << Where();
    EXPECT_EQ(SettingsContent(), SettingsFor(ModeLine(selected)))
        << "row " << selected << "; " << Where();
    std::cout << "[ storm    ] seed " << fSeed << ": " << fEvents << " events to the window, "
              << fAlerts << " about boxes (" << fAlertEvents << " events to them), " << fSkippedKeys
              << " Space/Enter skipped on a closing button, last row " << selected << "\n";
}

}  // namespace
