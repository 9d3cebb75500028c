// A flood of input that a window cannot take yet, its thread being busy (in
// an alert's Go(), say): what only tells a state, or asks for something once
// is enough, stands for the rest of its kind; motions in a row are one; what a
// modal window's rule drops is never stored; everything else keeps its order.
#include "app/MessagePort.h"
#include "interface/AppModality.h"
#include "interface/DisplayEventPoster.h"

#include <AppDefs.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using kit::InputEvent;
using Type = kit::InputEvent::Type;

const int kFlood = 100000;

InputEvent Event(Type type, float x = 0, float y = 0) {
    InputEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    if (type == Type::KeyDown)
        event.bytes = "a";
    if (type == Type::MouseDown)
        event.buttons = 1;
    return event;
}

// What is queued, oldest first, as "<what> <detail>".
std::vector<std::string> Queued(kit::MessagePort& port) {
    std::vector<std::string> queued;
    kit::PortEntry entry;
    while (port.Pop(&entry, false)) {
        const BMessage& message = *entry.message;
        std::string line;
        switch (message.what) {
            case B_MOUSE_MOVED:
            case B_MOUSE_DOWN: {
                BPoint where;
                message.FindPoint("where", &where);
                line = std::string(message.what == B_MOUSE_MOVED ? "moved " : "down ") +
                       std::to_string(int(where.x)) + "," + std::to_string(int(where.y));
                break;
            }
            case B_WINDOW_ACTIVATED: {
                bool active = false;
                message.FindBool("active", &active);
                line = active ? "active" : "inactive";
                break;
            }
            case B_QUIT_REQUESTED:
                line = "quit requested";
                break;
            default:
                line = "message " + std::to_string(message.what);
        }
        queued.push_back(line);
    }
    return queued;
}

TEST(InputFlood, StatesAndMotionsStandForTheirKindWhileClicksKeepTheirPlace) {
    kit::MessagePort port(nullptr);
    kit::DisplayEventPoster poster(std::shared_ptr<kit::MessagePort>(&port, [](auto*) {}), false);
    for (int i = 1; i <= kFlood; i++) {
        poster.DisplayInput(Event(i % 2 ? Type::Activated : Type::Deactivated));
        poster.DisplayInput(Event(Type::MouseMoved, float(i % 300), float(i % 200)));
    }
    // kFlood is even: the last activation news was "inactive".
    poster.DisplayInput(Event(Type::MouseDown, 1, 1));
    poster.DisplayInput(Event(Type::MouseMoved, 2, 2));
    poster.DisplayInput(Event(Type::MouseMoved, 3, 3));
    poster.DisplayInput(Event(Type::Activated));
    EXPECT_EQ(Queued(port),
              (std::vector<std::string>{"moved 100,0", "down 1,1", "moved 3,3", "active"}));
}

// While a modal window is up, the user's input to another window is dropped
// before it is stored, close box included; activation news is kept, the
// latest only; a window that another client destroyed is closed, once.
TEST(InputFlood, UnderAModalWindowOnlyNewsIsStored) {
    kit::MessagePort port(nullptr);
    kit::DisplayEventPoster poster(std::shared_ptr<kit::MessagePort>(&port, [](auto*) {}), false);
    kit::ModalWindowShown();
    for (int i = 1; i <= kFlood; i++) {
        poster.DisplayInput(Event(Type::MouseMoved, 5, 5));
        poster.DisplayInput(Event(Type::KeyDown));
        poster.DisplayInput(Event(Type::CloseRequested));
        poster.DisplayInput(Event(i % 2 ? Type::Activated : Type::Deactivated));
    }
    for (int i = 0; i < 3; i++)
        poster.DisplayInput(Event(Type::Destroyed));
    kit::ModalWindowGone();
    EXPECT_EQ(Queued(port), (std::vector<std::string>{"inactive", "quit requested"}));
}

// The port itself: which entries a coalescing post replaces.
TEST(InputFlood, APostStandsOnlyForItsOwnKind) {
    kit::MessagePort port(nullptr);
    BHandler* other = reinterpret_cast<BHandler*>(0x10);
    auto post = [&](uint32 what, kit::Coalescing coalescing, BHandler* handler = nullptr) {
        port.PostMessage(BMessage(what), handler, false, coalescing);
    };
    post('news', kit::Coalescing::Latest);
    post('news', kit::Coalescing::Latest, other);  // another handler's
    post('step', kit::Coalescing::None);
    post('move', kit::Coalescing::Adjacent);
    post('news', kit::Coalescing::Latest);    // replaces the first
    post('move', kit::Coalescing::Adjacent);  // replaces the last move across the news
    post('step', kit::Coalescing::None);
    post('move', kit::Coalescing::Adjacent);  // not across the step
    std::vector<std::pair<uint32, BHandler*>> queued;
    kit::PortEntry entry;
    while (port.Pop(&entry, false))
        queued.emplace_back(entry.message->what, entry.handler);
    EXPECT_EQ(queued, (std::vector<std::pair<uint32, BHandler*>>{{'news', other},
                                                                 {'step', nullptr},
                                                                 {'news', nullptr},
                                                                 {'move', nullptr},
                                                                 {'step', nullptr},
                                                                 {'move', nullptr}}));
}

}  // namespace
