#include <Application.h>

#include <Message.h>

#include "app/AppLaunch.h"
#include "app/AppServerLink.h"
#include "app/AppSignature.h"
#include "app/LaunchGuard.h"
#include "app/LooperAccess.h"
#include "app/MessagePort.h"
#include "app/ProcessSetup.h"
#include "app/RelaunchRequests.h"
#include "app/ThreadRegistry.h"

#include <errno.h>

#include <cassert>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>

BApplication* be_app = nullptr;

namespace kit {

namespace {

// How long a later launch's request may wait for the application's thread:
// the launch itself gives up within about as long.
constexpr std::chrono::milliseconds kRelaunchWait(1000);

// Where a relaunch carries the later launch's activation token.
const char kActivationTokenField[] = "kit:activation_token";

}  // namespace

// A window as the application sees it when it asks it to quit.
struct WindowState {
    BLooper* looper;
    std::shared_ptr<MessagePort> port;
    bool running;
};

}  // namespace kit

using kit::WindowState;

BApplication::BApplication(const char* signature) : BLooper(signature) {
    _Init(signature, nullptr);
}

BApplication::BApplication(const char* signature, status_t* error) : BLooper(signature) {
    _Init(signature, error);
}

void BApplication::_Init(const char* signature, status_t* error) {
    assert(be_app == nullptr);
    be_app = this;
    kit::SetUpProcess();
    fSignature = signature != nullptr ? signature : "";

    std::string problem;
    fInitStatus = B_OK;
    if (!kit::IsApplicationSignature(signature)) {
        fInitStatus = B_BAD_VALUE;
        problem =
            "bad application signature '" + fSignature + "': it must read application/x-vnd.<name>";
    } else {
        kit::CheckAppSignature(signature);
        kit::AppServerLink* link = kit::GetAppServerLink();
        if (link != nullptr && !link->Connect(&problem)) {
            fInitStatus = B_ERROR;
        } else if (link != nullptr) {
            // A second launch of a single-launch application ends here.
            fLaunchGuard = kit::ClaimAppLaunch(link->SharedScreen(), link->LaunchToken());
            if (fLaunchGuard)
                fRelaunches = std::make_unique<kit::RelaunchRequests>();
        }
    }
    if (error != nullptr) {
        *error = fInitStatus;
    } else if (fInitStatus != B_OK) {
        fprintf(stderr, "%s: %s\n", program_invocation_short_name, problem.c_str());
        exit(EXIT_FAILURE);
    }
}

BApplication::~BApplication() {
    _StopAnsweringLaunches();
    _QuitAllWindows();
    be_app = nullptr;
}

status_t BApplication::InitCheck() const {
    return fInitStatus;
}

const char* BApplication::Signature() const {
    return fSignature.c_str();
}

thread_id BApplication::Run() {
    if (fInitStatus != B_OK)
        return fInitStatus;
    // Later launches are answered from here on. One that comes while the
    // first windows are being made waits in the socket's backlog, and their
    // first frame does not wait for a thread to start.
    if (fLaunchGuard) {
        // A launch ends only once the loop has dispatched a request to come
        // forward. However many launches come while the application is busy,
        // one request waits for it.
        fLaunchGuard->Listen([this](const std::string& token) {
            return fRelaunches->Ask(
                [this, &token] {
                    BMessage relaunch(B_SILENT_RELAUNCH);
                    if (!token.empty())
                        relaunch.AddString(kit::kActivationTokenField, token.c_str());
                    return fPort->PostMessage(relaunch, nullptr, false, kit::Coalescing::Latest);
                },
                kit::kRelaunchWait);
        });
    }
    Lock();
    ReadyToRun();
    Unlock();
    thread_id id = _RunLoop();
    // What is posted from now on is never dispatched. A launch that comes
    // while the windows quit takes the key and opens a window of its own,
    // where it would end on this instance's word and leave none.
    _StopAnsweringLaunches();
    _QuitAllWindows();
    _LoopDone();
    return id;
}

void BApplication::Quit() {
    if (_IsLooperThread())
        BLooper::Quit();
    else
        fPort->PostQuit();
}

std::vector<WindowState> BApplication::_WindowStates() const {
    std::vector<WindowState> states;
    std::lock_guard<std::mutex> lock(fWindowLock);
    for (const Window& window : fWindows) {
        states.push_back(WindowState{window.looper, kit::LooperAccess::Port(window.looper),
                                     kit::LooperAccess::IsRunning(window.looper)});
    }
    return states;
}

bool BApplication::QuitRequested() {
    bool allAgreed = true;
    for (const WindowState& entry : _WindowStates()) {
        if (!entry.running) {
            if (entry.looper->QuitRequested())
                entry.looper->Quit();
            else
                allAgreed = false;
            continue;
        }
        auto answer = std::make_shared<std::promise<bool>>();
        std::future<bool> future = answer->get_future();
        BLooper* window = entry.looper;
        status_t status = entry.port->PostTask([window, answer] {
            bool agreed = window->QuitRequested();
            answer->set_value(agreed);
            if (agreed)
                window->Quit();
        });
        if (status != B_OK)
            continue;  // it has quit already
        answer.reset();
        try {
            if (!future.get())
                allAgreed = false;
        } catch (const std::future_error&) {
            // The window quit before it was asked.
        }
    }
    return allAgreed;
}

void BApplication::ReadyToRun() {}

void BApplication::DispatchMessage(BMessage* message, BHandler* handler) {
    if (message->what == B_SILENT_RELAUNCH) {
        // The later launch's token brings the windows forward: the user
        // asked for them with it.
        const char* token = nullptr;
        kit::AppServerLink* link = kit::GetAppServerLink();
        if (link != nullptr && message->FindString(kit::kActivationTokenField, &token) == B_OK)
            link->UseLaunchToken(token);
        _ActivateWindows();
        if (fRelaunches)
            fRelaunches->Taken();
        return;
    }
    BLooper::DispatchMessage(message, handler);
}

void BApplication::_ActivateWindows() {
    // Each window brings itself to the front on its own thread; one request
    // waits for a window that is busy (in an alert's Go()), however many come.
    std::lock_guard<std::mutex> lock(fWindowLock);
    for (const Window& window : fWindows) {
        kit::LooperAccess::Port(window.looper)
            ->PostMessage(BMessage(B_SILENT_RELAUNCH), nullptr, false, kit::Coalescing::Latest);
    }
}

void BApplication::_StopAnsweringLaunches() {
    // A request that waits for the loop is refused first, so that the
    // guard's thread can end.
    if (fRelaunches)
        fRelaunches->Close();
    fLaunchGuard.reset();
}

void BApplication::MessageReceived(BMessage* message) {
    BLooper::MessageReceived(message);
}

int32 BApplication::CountWindows() const {
    std::lock_guard<std::mutex> lock(fWindowLock);
    return (int32)fWindows.size();
}

BWindow* BApplication::WindowAt(int32 index) const {
    std::lock_guard<std::mutex> lock(fWindowLock);
    if (index < 0 || index >= (int32)fWindows.size())
        return nullptr;
    return fWindows[index].window;
}

void BApplication::_AddWindow(BWindow* window, BLooper* looper) {
    std::lock_guard<std::mutex> lock(fWindowLock);
    fWindows.push_back(Window{window, looper});
}

void BApplication::_RemoveWindow(BWindow* window) {
    std::lock_guard<std::mutex> lock(fWindowLock);
    std::erase_if(fWindows, [window](const Window& entry) { return entry.window == window; });
}

void BApplication::_WindowThreadStarted(std::thread::id thread) {
    std::lock_guard<std::mutex> lock(fWindowLock);
    fWindowThreads.push_back(thread);
}

void BApplication::_QuitAllWindows() {
    // Windows made while others quit (an alert from QuitRequested, say) are
    // taken on the next round.
    for (;;) {
        const std::vector<WindowState> windows = _WindowStates();
        std::vector<std::thread::id> threads;
        for (const WindowState& entry : windows) {
            if (entry.running) {
                // The application is going away: a window that refuses is
                // quit all the same.
                BLooper* window = entry.looper;
                entry.port->PostTask([window] {
                    window->QuitRequested();
                    window->Quit();
                });
            } else {
                entry.looper->QuitRequested();
                entry.looper->Quit();
            }
        }
        {
            std::lock_guard<std::mutex> lock(fWindowLock);
            threads.swap(fWindowThreads);
        }
        if (windows.empty() && threads.empty())
            break;
        for (std::thread::id thread : threads)
            kit::ThreadRegistry::Get().Join(thread);
    }
}
