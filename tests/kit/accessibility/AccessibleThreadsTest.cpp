// The bridge's thread reads the tree while the windows' threads work: reads
// that meet a busy window, a view going or a window quitting end, with an
// answer, and share nothing unlocked with the windows (ThreadSanitizer runs
// these).
#include "AccessibleViewsTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <set>
#include <thread>

namespace {

using kit::AccessibleId;
using kit::AccessibleInfo;
using kit::AccessibleRole;
using kit::AccessibleTree;
using kit::kApplicationAccessible;
using kit::kNoAccessible;
using kit::test::kWait;
using kit::test::Post;

// Reads on its own thread, pass after pass, until stopped.
class Reader {
public:
    explicit Reader(std::function<void(int pass)> read)
        : fThread([this, read = std::move(read)] {
              for (int pass = 0; !fStop.load(); pass++) {
                  read(pass);
                  fPasses.Add("pass");
              }
              fFinished.set_value();
          }) {}
    ~Reader() { Stop(); }

    // Waits until it has read `count` more times.
    bool WaitForPasses(size_t count) {
        return fPasses.WaitForCount(fPasses.Entries().size() + count);
    }

    // Stops it once its pass is done, and joins it. A reader that does not
    // get to the end of its pass is hung on the tree: no way on.
    void Stop() {
        fStop.store(true);
        if (!fThread.joinable())
            return;
        if (fDone.wait_for(kWait) != std::future_status::ready) {
            fprintf(stderr, "the reader did not end in %lld ms\n", (long long)kWait.count());
            abort();
        }
        fThread.join();
    }

private:
    std::atomic<bool> fStop{false};
    kit::test::EventLog fPasses;
    std::promise<void> fFinished;
    std::future<void> fDone = fFinished.get_future();
    std::thread fThread;
};

// What the bridge does on a pass: every node from the application down, its
// description, name, children and selection, a row selected in each list;
// then every node read before, which may be gone by now.
void ReadEverything(AccessibleTree& tree, int pass, std::set<AccessibleId>* seen) {
    std::vector<AccessibleId> pending{kApplicationAccessible};
    while (!pending.empty()) {
        const AccessibleId id = pending.back();
        pending.pop_back();
        seen->insert(id);
        AccessibleInfo info;
        if (!tree.Describe(id, &info))
            continue;
        char name[32];
        tree.Name(id, name, sizeof name);
        if (info.selection && info.childCount > 0) {
            int32_t rows[4];
            tree.SelectedChildren(id, rows, 4);
            tree.SetChildSelected(id, pass % info.childCount, true);
        }
        for (int32_t i = 0; i < info.childCount; i++) {
            if (AccessibleId child = tree.ChildAt(id, i); child != kNoAccessible)
                pending.push_back(child);
        }
    }
    for (AccessibleId id : *seen) {
        AccessibleInfo info;
        tree.Describe(id, &info);
        tree.Name(id, nullptr, 0);
        tree.ChildAt(id, 0);
    }
}

class AccessibleThreadsTest : public kit::test::AccessibleViewsTest {};

TEST_F(AccessibleThreadsTest, AReaderWalkingTheTreeWhileTheWindowWorksAndQuitsEndsWithIt) {
    ShowSettingsWindow();
    const AccessibleId window = IdOf(AccessibleRole::Frame, "Title");
    std::set<AccessibleId> seen;
    Reader reader([&](int pass) { ReadEverything(fViews, pass, &seen); });

    // Rows selected and the focus moved by the window's thread meanwhile,
    // with the reader's passes in between.
    const int32 rows = (int32)kModes.size();
    for (int32 i = 0; i < 60; i++) {
        ASSERT_EQ(Post(fWindow,
                       [this, i, rows] {
                           fList->Select(i % rows);
                           BView* focus[] = {fSave, fList, fLogo};
                           focus[i % 3]->MakeFocus();
                       }),
                  B_OK);
        if (i % 10 == 9) {
            ASSERT_TRUE(fDriver->Tab());
            ASSERT_TRUE(reader.WaitForPasses(1));
        }
    }
    ASSERT_EQ(fWindow->PostMessage(B_QUIT_REQUESTED), B_OK);
    fWindow = nullptr;
    ASSERT_TRUE(fEvents.log.WaitFor(kit::test::GoneEntry(window)));
    ASSERT_TRUE(reader.WaitForPasses(2));
    reader.Stop();

    EXPECT_GT(seen.size(), 1 + 9 + kModes.size() - 1) << "the reader saw the window's nodes";
    AccessibleInfo info;
    EXPECT_FALSE(fViews.Describe(window, &info));
    ASSERT_TRUE(fViews.Describe(kApplicationAccessible, &info));
    EXPECT_EQ(info.childCount, 0);
}

TEST_F(AccessibleThreadsTest, AReaderBehindAWindowThatKeepsItsLockIsAnsweredWithNothing) {
    ShowSettingsWindow();
    const AccessibleId window = IdOf(AccessibleRole::Frame, "Title");
    const AccessibleId save = IdOf(AccessibleRole::PushButton, "Save");
    const AccessibleId list = IdOf(AccessibleRole::List, "Modes List");

    ASSERT_TRUE(fWindow->Lock());
    auto described = std::async(std::launch::async, [&] {
        AccessibleInfo info;
        return fViews.Describe(window, &info);
    });
    auto named = std::async(std::launch::async, [&] { return fViews.Name(save, nullptr, 0); });
    auto child = std::async(std::launch::async, [&] { return fViews.ChildAt(list, 0); });
    auto acted = std::async(std::launch::async, [&] { return fViews.DoAction(save, 0); });
    const bool answered = described.wait_for(kWait) == std::future_status::ready &&
                          named.wait_for(kWait) == std::future_status::ready &&
                          child.wait_for(kWait) == std::future_status::ready &&
                          acted.wait_for(kWait) == std::future_status::ready;
    fWindow->Unlock();
    ASSERT_TRUE(answered);
    EXPECT_FALSE(described.get());
    EXPECT_EQ(named.get(), 0u);
    EXPECT_EQ(child.get(), kNoAccessible);
    EXPECT_FALSE(acted.get());

    // The window free again: answered, and nothing was pressed before.
    AccessibleInfo info;
    EXPECT_TRUE(fViews.Describe(window, &info));
    EXPECT_TRUE(fViews.DoAction(IdOf(AccessibleRole::PushButton, "Cancel"), 0));
    ASSERT_TRUE(fCommands.log.WaitForCount(1));
    EXPECT_EQ(fCommands.log.Entries(), std::vector<std::string>{"cncl"});
}

// Buttons put in and taken away again and again by the window's thread, while
// a reader reads the newest: a button that went while the reader waited for
// the window is gone to it. Its id never reads another button, not even one
// that took its place in memory.
TEST_F(AccessibleThreadsTest, AViewThatGoesWhileAReaderWaitsForTheWindowIsGoneToIt) {
    ShowSettingsWindow();
    const AccessibleId main = IdOf(AccessibleRole::Panel, "");
    const int32 index = 5;  // after the scroll view and the four buttons
    // Counted on the window's thread, by tasks that may outlive a failed test.
    auto serial = std::make_shared<int>(0);
    auto replace = [this, serial] {
        const std::string label = "passing " + std::to_string(++*serial);
        fMain->AddChild(new BButton(BRect(250, 50, 299, 74), "passing", label.c_str(), nullptr));
        if (fMain->CountChildren() > index + 1) {
            BView* old = fMain->ChildAt(index);
            fMain->RemoveChild(old);
            delete old;
        }
    };
    ASSERT_TRUE(kit::test::RunOn(fWindow, replace));
    std::atomic<int> read{0};
    Reader reader([&](int) {
        const AccessibleId id = fViews.ChildAt(main, index);
        const std::string before = kit::test::NameOf(fViews, id);
        AccessibleInfo info;
        if (fViews.Describe(id, &info)) {
            EXPECT_EQ(info.role, AccessibleRole::PushButton);
            EXPECT_EQ(info.parent, main);
        }
        fViews.GrabFocus(id);
        const std::string after = kit::test::NameOf(fViews, id);
        if (!after.empty()) {
            EXPECT_EQ(after, before) << "one id, one button";
            read++;
        }
    });
    for (int i = 0; i < 2000; i++) {
        ASSERT_EQ(Post(fWindow, replace), B_OK);
        if (i % 20 == 19) {
            ASSERT_TRUE(reader.WaitForPasses(1));
        }
    }
    ASSERT_TRUE(fDriver->Sync());
    ASSERT_TRUE(reader.WaitForPasses(1));
    reader.Stop();
    EXPECT_GT(read.load(), 0);
}

}  // namespace
