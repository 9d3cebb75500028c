// The real program as a screen reader meets it: through the desktop's
// accessibility bus (AT-SPI), with a client of its own, on a private session
// bus and X server under a window manager. The tree it publishes, the focus
// that Tab moves, saving and the alerts through the client alone; and nothing
// published when the session did not ask for it.
#include "MoravelSessionTest.h"

#include "AccessibilityBus.h"
#include "AtspiProbe.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace e2e {
namespace {

const char kApp[] = "Moravel";

// The rows, in the program's order.
const char* const kRows[] = {
    "640   x  400 x 8", "640   x  400 x 16", "640   x  480 x 8", "640   x  480 x 16",
    "800   x  600 x 8", "800   x  600 x 16", "1024 x  768 x 8",  "1024 x  768 x 16",
    "1280 x 1024 x 8",  "1280 x 1024 x 16",  "1600 x 1200 x 8",  "1600 x 1200 x 16",
};

const char kAboutText[] =
    "Moravel V.1.1\n\n"
    "A no-fuss VESA mode selection program for people with unsupported video cards.\n\n"
    "Copyright (c) 2026 the Moravel authors.\n"
    "Free software under the MIT License.\n";

// One object of the tree: where it is, what it is and the states it must
// have at launch.
struct Node {
    int depth;
    std::string role;
    std::string name;
    std::vector<std::string> states;
};

const std::vector<std::string> kShown = {"enabled", "sensitive", "showing", "visible"};

std::vector<std::string> With(std::vector<std::string> states,
                              std::initializer_list<const char*> more) {
    states.insert(states.end(), more.begin(), more.end());
    return states;
}

// What the window publishes at launch, depth first.
std::vector<Node> ExpectedTree() {
    std::vector<Node> tree = {
        {0, "application", kApp, {}},
        {1, "frame", kApp, With(kShown, {"active"})},
        {2, "panel", "", kShown},
        {3, "scroll pane", "", kShown},
        {4, "list", "Modes List", With(kShown, {"focusable"})},
    };
    for (size_t row = 0; row < std::size(kRows); row++) {
        // Rows scrolled out of sight are not showing; the first is in sight.
        std::vector<std::string> states = {"enabled", "sensitive", "visible", "selectable"};
        if (row == 0)
            states.push_back("showing");
        tree.push_back({5, "list item", kRows[row], states});
    }
    tree.push_back({4, "scroll bar", "", kShown});
    for (const char* button : {"Save", "Save & Reboot", "Cancel", "logo"})
        tree.push_back({3, "push button", button, With(kShown, {"focusable"})});
    return tree;
}

std::string Describe(int depth, const std::string& role, const std::string& name) {
    return std::string(depth * 2, ' ') + role + " \"" + name + "\"";
}

std::string Describe(const AtspiObject& object) {
    std::string states;
    for (const std::string& state : object.states)
        states += (states.empty() ? "" : ",") + state;
    return Describe(object.depth, object.role, object.name) + " [" + states + "]";
}

std::string Describe(const std::vector<AtspiObject>& tree) {
    std::string text;
    for (const AtspiObject& object : tree)
        text += Describe(object) + "\n";
    return text;
}

// The object of `tree` with that role and name, the first depth first.
const AtspiObject* Find(const std::vector<AtspiObject>& tree, const std::string& role,
                        const std::string& name) {
    auto found = std::find_if(tree.begin(), tree.end(), [&](const AtspiObject& object) {
        return object.role == role && object.name == name;
    });
    return found != tree.end() ? &*found : nullptr;
}

// The objects right under tree[index].
std::vector<AtspiObject> ChildrenOf(const std::vector<AtspiObject>& tree, size_t index) {
    std::vector<AtspiObject> children;
    for (size_t i = index + 1; i < tree.size() && tree[i].depth > tree[index].depth; i++)
        if (tree[i].depth == tree[index].depth + 1)
            children.push_back(tree[i]);
    return children;
}

bool IsFocusGain(const AtspiEvent& event) {
    return event.type == "object:state-changed:focused" && event.detail == 1;
}

class MoravelAccessibilityTest : public MoravelSessionTest {
protected:
    // Whether the session asks for accessibility, as a screen reader does.
    virtual bool SessionAsks() const { return true; }

    void SetUp() override {
        std::string error;
        fBus = AccessibilityBus::Start(SessionAsks(), &error);
        ASSERT_TRUE(fBus) << error;
        XvfbOptions server;
        server.windowManager = WindowManager::Openbox;
        fSession = AppSession::Prepare(&error, server);
        ASSERT_TRUE(fSession) << error;
        fProbe = std::make_unique<AtspiProbe>(ATSPI_PROBE_SCRIPT, fBus->Environment(),
                                              fSession->FolderPath(""));
    }

    void TearDown() override {
        // The program and the probes go before the buses they talk on.
        fEvents.reset();
        fSession.reset();
        fBus.reset();
    }

    // Launches the program on the session's buses and waits for its window.
    void LaunchOnBus() { Launch(fBus->Environment()); }

    std::vector<AtspiObject> Tree() {
        std::string error;
        std::optional<std::vector<AtspiObject>> tree = fProbe->Tree(kApp, kWait, &error);
        EXPECT_TRUE(tree) << error << fSession->Stderr();
        return tree.value_or(std::vector<AtspiObject>());
    }

    // Runs a probe command on the program; its lines, or a failure.
    std::vector<std::string> Probe(const std::vector<std::string>& args) {
        std::string error;
        std::optional<std::vector<std::string>> lines = fProbe->Run(args, kWait, &error);
        EXPECT_TRUE(lines) << error << fSession->Stderr();
        return lines.value_or(std::vector<std::string>());
    }

    // Does the named action of the object with that role and name.
    void Do(const std::string& role, const std::string& name, const std::string& action) {
        EXPECT_EQ(Probe({"do", kApp, role, name, action}), std::vector<std::string>{"done"})
            << role << " \"" << name << "\": " << action;
    }

    // Starts listening to the program's events.
    void Listen() {
        std::string error;
        fEvents = fProbe->Listen(kApp, kWait, &error);
        ASSERT_TRUE(fEvents) << error << fSession->Stderr();
    }

    // Reads events until `wanted` accepts one; that one, or nothing when
    // none came in time. The events read on the way are kept in `seen`.
    std::optional<AtspiEvent> WaitForEvent(const std::function<bool(const AtspiEvent&)>& wanted,
                                           std::string* seen) {
        Deadline deadline(kWait);
        while (std::optional<AtspiEvent> event = fEvents->Next(deadline)) {
            *seen += event->type + " " + std::to_string(event->detail) + " " +
                     Describe(event->source) + "\n";
            if (wanted(*event))
                return event;
        }
        return std::nullopt;
    }

    // Waits until a window with that role and name is announced as active
    // and the focus moves into it onto `focused`.
    void ExpectAnnounced(const std::string& role, const std::string& name,
                         const std::string& focused) {
        bool activated = false;
        bool focusedInside = false;
        std::string seen;
        WaitForEvent(
            [&](const AtspiEvent& event) {
                activated |= event.type == "window:activate" && event.source.role == role &&
                             event.source.name == name;
                focusedInside |= IsFocusGain(event) && event.source.role == "push button" &&
                                 event.source.name == focused;
                return activated && focusedInside;
            },
            &seen);
        EXPECT_TRUE(activated) << "no window:activate from " << role << " \"" << name
                               << "\"; events:\n"
                               << seen;
        EXPECT_TRUE(focusedInside) << "the focus did not move to \"" << focused << "\"; events:\n"
                                   << seen;
    }

    // The window with that role and name, with the objects under it; fails
    // the test when there is none.
    std::vector<AtspiObject> WindowTree(const std::string& role, const std::string& name) {
        std::vector<AtspiObject> tree = Tree();
        for (size_t i = 0; i < tree.size(); i++) {
            if (tree[i].depth == 1 && tree[i].role == role && tree[i].name == name) {
                std::vector<AtspiObject> window = {tree[i]};
                for (size_t j = i + 1; j < tree.size() && tree[j].depth > 1; j++)
                    window.push_back(tree[j]);
                return window;
            }
        }
        ADD_FAILURE() << "no " << role << " \"" << name << "\" in\n" << Describe(tree);
        return {};
    }

    std::unique_ptr<AccessibilityBus> fBus;
    std::unique_ptr<AtspiProbe> fProbe;
    std::unique_ptr<AtspiProbe::Events> fEvents;
};

TEST_F(MoravelAccessibilityTest, PublishesTheWindowAsAScreenReaderSeesIt) {
    ASSERT_NO_FATAL_FAILURE(LaunchOnBus());
    const std::vector<AtspiObject> tree = Tree();
    ASSERT_FALSE(tree.empty());

    const std::vector<Node> expected = ExpectedTree();
    std::vector<std::string> wantedShape;
    for (const Node& node : expected)
        wantedShape.push_back(Describe(node.depth, node.role, node.name));
    std::vector<std::string> shape;
    for (const AtspiObject& object : tree)
        shape.push_back(Describe(object.depth, object.role, object.name));
    ASSERT_EQ(shape, wantedShape) << Describe(tree);

    for (size_t i = 0; i < tree.size(); i++) {
        SCOPED_TRACE(Describe(tree[i]));
        for (const std::string& state : expected[i].states)
            EXPECT_TRUE(tree[i].Has(state)) << "not " << state;
        // Nothing is chosen or focused before the user does something.
        EXPECT_FALSE(tree[i].Has("selected"));
        EXPECT_FALSE(tree[i].Has("focused"));
        if (tree[i].role == "push button") {
            EXPECT_EQ(tree[i].actions, std::vector<std::string>{"click"});
        }
        if (tree[i].role == "list") {
            EXPECT_TRUE(tree[i].interfaces.count("Selection"));
        }
    }

    // Beyond the names: what the logo, a picture, does, and where the list
    // is scrolled, at its top.
    EXPECT_EQ(Probe({"read", kApp, "push button", "logo"}),
              std::vector<std::string>{"description\tSends 'abot'"});
    const std::vector<std::string> bar = Probe({"read", kApp, "scroll bar", ""});
    ASSERT_EQ(bar.size(), 2u) << ::testing::PrintToString(bar);
    const std::vector<std::string> value = ProbeFields(bar[1]);
    ASSERT_EQ(value.size(), 5u) << bar[1];
    EXPECT_EQ(value[0], "value");
    EXPECT_EQ(std::stod(value[1]), 0) << bar[1];
    EXPECT_EQ(std::stod(value[2]), 0) << bar[1];
    EXPECT_GT(std::stod(value[3]), 0) << "twelve rows do not fit: " << bar[1];
    EXPECT_GT(std::stod(value[4]), 0) << bar[1];
}

TEST_F(MoravelAccessibilityTest, TabAnnouncesTheFocusOnEachControlInTurn) {
    ASSERT_NO_FATAL_FAILURE(LaunchOnBus());
    ASSERT_NO_FATAL_FAILURE(Listen());

    // From nothing focused, through the list and the buttons and round again.
    const std::vector<std::pair<std::string, std::string>> order = {
        {"list", "Modes List"},    {"push button", "Save"}, {"push button", "Save & Reboot"},
        {"push button", "Cancel"}, {"push button", "logo"}, {"list", "Modes List"},
    };
    std::pair<std::string, std::string> focused;
    for (const auto& next : order) {
        SCOPED_TRACE("Tab to " + next.first + " \"" + next.second + "\"");
        Type({"Tab"});
        // A focus may be announced more than once; the next one that differs
        // is where Tab went.
        std::string seen;
        std::optional<AtspiEvent> gained = WaitForEvent(
            [&](const AtspiEvent& event) {
                return IsFocusGain(event) &&
                       std::make_pair(event.source.role, event.source.name) != focused;
            },
            &seen);
        ASSERT_TRUE(gained) << "no focus announced; events:\n" << seen;
        focused = {gained->source.role, gained->source.name};
        EXPECT_EQ(focused, next) << seen;
        EXPECT_TRUE(gained->source.Has("focused")) << Describe(gained->source);
    }
}

// A screen reader hears every key before the program does, and keeps its
// own commands (here the keypad's Up) from it.
TEST_F(MoravelAccessibilityTest, KeysReachTheScreenReaderFirst) {
    const unsigned long kTab = 0xff09, kDown = 0xff54, kKeypadUp = 0xff97;
    ASSERT_NO_FATAL_FAILURE(LaunchOnBus());
    std::string error;
    std::unique_ptr<AtspiProbe::Events> keys = fProbe->ListenToKeys(kApp, kKeypadUp, kWait, &error);
    ASSERT_TRUE(keys) << error << fSession->Stderr();

    // Tab to the list, the first row, the second, and the reader's own key.
    Type({"Tab", "Down", "Down", "KP_Up"});
    std::vector<unsigned long> pressed;
    std::string seen;
    Deadline deadline(kWait);
    while (pressed.size() < 4) {
        std::optional<AtspiEvent> key = keys->Next(deadline);
        if (!key)
            break;
        seen += key->type + " " + std::to_string(key->detail) + " " + key->source.name + "\n";
        if (key->type == "key:pressed")
            pressed.push_back(static_cast<unsigned long>(key->detail));
    }
    EXPECT_EQ(pressed, (std::vector<unsigned long>{kTab, kDown, kDown, kKeypadUp})) << seen;

    // The keypad's Up did not reach the list: the second row stays selected.
    const std::vector<AtspiObject> tree = Tree();
    std::vector<std::string> selected;
    for (const AtspiObject& object : tree) {
        if (object.role == "list item" && object.Has("selected"))
            selected.push_back(object.name);
    }
    EXPECT_EQ(selected, std::vector<std::string>{kRows[1]}) << seen;
}

// As the selection moves in the focused list, the row it reaches is where
// the user is, whatever key moved it.
TEST_F(MoravelAccessibilityTest, EachRowTheSelectionReachesIsAnnounced) {
    ASSERT_NO_FATAL_FAILURE(LaunchOnBus());
    ASSERT_NO_FATAL_FAILURE(Listen());
    Type({"Tab", "Down", "Down", "End"});
    std::vector<std::string> reached;
    std::string seen;
    WaitForEvent(
        [&](const AtspiEvent& event) {
            if (event.type == "object:active-descendant-changed" &&
                event.source.role == "list item")
                reached.push_back(event.source.name);
            return reached.size() == 3;
        },
        &seen);
    EXPECT_EQ(reached, (std::vector<std::string>{kRows[0], kRows[1], kRows[std::size(kRows) - 1]}))
        << seen;
}

TEST_F(MoravelAccessibilityTest, SelectingARowAndClickingSaveWritesItsMode) {
    ASSERT_NO_FATAL_FAILURE(LaunchOnBus());

    // The probe returns once the row says it is selected.
    const std::vector<std::string> selected = Probe({"select", kApp, "list", "Modes List", "7"});
    ASSERT_EQ(selected.size(), 1u);
    const AtspiObject row = ProbeObject(ProbeFields(selected[0]), 0);
    EXPECT_EQ(row.role, "list item");
    EXPECT_EQ(row.name, kRows[7]);
    EXPECT_TRUE(row.Has("selected")) << Describe(row);

    Do("push button", "Save", "click");
    ExpectExitsWithZero();
    EXPECT_EQ(ReadBootFile(kSettingsFile), kRowSevenSettings);
}

TEST_F(MoravelAccessibilityTest, TheLogoOpensAnAnnouncedAboutBoxThatItsButtonDismisses) {
    ASSERT_NO_FATAL_FAILURE(LaunchOnBus());
    ASSERT_NO_FATAL_FAILURE(Listen());

    Do("push button", "logo", "click");
    ASSERT_NO_FATAL_FAILURE(ExpectAnnounced("alert", kApp, "Nice to know."));
    const std::vector<AtspiObject> about = WindowTree("alert", kApp);
    ASSERT_FALSE(about.empty());
    EXPECT_TRUE(about[0].Has("active")) << Describe(about);
    const std::vector<AtspiObject> inside = ChildrenOf(about, 0);
    EXPECT_TRUE(Find(inside, "label", kAboutText)) << Describe(about);
    const AtspiObject* button = Find(inside, "push button", "Nice to know.");
    ASSERT_TRUE(button) << Describe(about);
    EXPECT_EQ(button->actions, std::vector<std::string>{"click"});
    // The text can be read word by word, each at its place.
    std::string words;
    std::vector<std::string> read = Probe({"read", kApp, "label", kAboutText});
    ASSERT_GT(read.size(), 10u) << ::testing::PrintToString(read);
    for (size_t i = 1; i < read.size(); i++) {
        const std::vector<std::string> word = ProbeFields(read[i]);
        ASSERT_EQ(word.size(), 3u) << read[i];
        EXPECT_EQ(word[0], "word");
        EXPECT_EQ(std::stoul(word[1]), words.size()) << read[i];  // ASCII: a byte a character
        words += word[2];
    }
    EXPECT_EQ(words, kAboutText);
    EXPECT_EQ(ProbeFields(read[1]), (std::vector<std::string>{"word", "0", "Moravel "}));

    Do("push button", "Nice to know.", "click");
    // The application says which of its windows went.
    std::string seen;
    EXPECT_TRUE(WaitForEvent(
        [](const AtspiEvent& event) {
            // The child may be gone by the time it is looked at, but is named.
            return event.type == "object:children-changed:remove" &&
                   event.source.role != "(no child)";
        },
        &seen))
        << "no window named as it left; events:\n"
        << seen;
    EXPECT_EQ(Probe({"gone", kApp, "alert", kApp}), std::vector<std::string>{"gone"});
    EXPECT_FALSE(fSession->Process().HasExited()) << fSession->Stderr();
    std::vector<AtspiObject> tree = Tree();
    EXPECT_EQ(std::count_if(tree.begin(), tree.end(),
                            [](const AtspiObject& object) { return object.depth == 1; }),
              1)
        << Describe(tree);
}

TEST_F(MoravelAccessibilityTest, AFailedSaveIsAnnouncedWithItsReason) {
    // A file where the settings' folders should go.
    const std::string config = fSession->BootPath("/boot/home/config");
    std::filesystem::remove_all(config);
    std::ofstream(config) << "not a folder\n";
    ASSERT_NO_FATAL_FAILURE(LaunchOnBus());
    ASSERT_NO_FATAL_FAILURE(Listen());

    Do("push button", "Save", "click");
    ASSERT_NO_FATAL_FAILURE(ExpectAnnounced("alert", "Moravel: not saved", "OK"));
    const std::vector<AtspiObject> alert = WindowTree("alert", "Moravel: not saved");
    ASSERT_FALSE(alert.empty());
    const std::vector<AtspiObject> inside = ChildrenOf(alert, 0);
    auto label = std::find_if(inside.begin(), inside.end(),
                              [](const AtspiObject& object) { return object.role == "label"; });
    ASSERT_NE(label, inside.end()) << Describe(alert);
    EXPECT_NE(label->name.find("could not be saved"), std::string::npos) << label->name;
    // The folder in the way, by its path on the host, and why.
    EXPECT_NE(label->name.find("/boot/home/config: " + std::string(strerror(ENOTDIR))),
              std::string::npos)
        << label->name;
    EXPECT_FALSE(fSession->Process().HasExited()) << fSession->Stderr();
}

class MoravelWithoutAccessibilityTest : public MoravelAccessibilityTest {
protected:
    bool SessionAsks() const override { return false; }
};

TEST_F(MoravelWithoutAccessibilityTest, PublishesNothingWhenTheSessionDoesNotAsk) {
    ASSERT_NO_FATAL_FAILURE(LaunchOnBus());
    // The window is up; the registry answers with what is on the bus now.
    const std::vector<std::string> apps = Probe({"apps"});
    const std::string pid = std::to_string(fSession->Process().Pid());
    for (const std::string& line : apps) {
        const std::vector<std::string> fields = ProbeFields(line);
        EXPECT_NE(fields[0], kApp) << line;
        EXPECT_NE(fields.size() > 1 ? fields[1] : "", pid) << line;
    }
    EXPECT_EQ(fBus->ReadStatus("IsEnabled"), false);
}

// A screen reader started after the program finds it on the bus.
TEST_F(MoravelWithoutAccessibilityTest, AScreenReaderStartedLaterFindsTheWindow) {
    ASSERT_NO_FATAL_FAILURE(LaunchOnBus());
    ASSERT_TRUE(fBus->SetStatus("ScreenReaderEnabled", true));
    const std::vector<AtspiObject> tree = Tree();
    EXPECT_TRUE(std::any_of(tree.begin(), tree.end(), [](const AtspiObject& object) {
        return object.depth == 1 && object.role == "frame" && object.name == kApp;
    })) << Describe(tree);
}

}  // namespace
}  // namespace e2e
