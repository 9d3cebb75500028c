// The application: the looper of the program's main thread, and the owner of
// its windows.
//
// - The constructor first readies the process: closed standard descriptors
//   are opened on /dev/null, SIGXFSZ is ignored (writes past the size limit
//   fail with EFBIG) and an exception that nothing catches ends the program
//   with one line on standard error. Then it checks the signature (a MIME
//   string of the form "application/x-vnd.<name>") and opens the display. When either fails, the
//   one-argument constructor prints one line on standard error and ends the
//   program with a non-zero status; the two-argument one reports the status
//   instead (InitCheck()).
// - The constructor warns on standard error when the signature is not the
//   executable's BEOS:APP_SIG and, once the display is open, honours its
//   BEOS:APP_FLAGS: a second launch of a single-launch application brings the
//   first one's windows to the front and ends with status 0 (app/AppLaunch.h),
//   once the first one's loop has dispatched its request. When that loop has
//   ended, a later launch runs as the instance instead.
// - Run() loops on the calling thread until the application quits: a
//   B_QUIT_REQUESTED posted to it calls QuitRequested(), and true ends the
//   loop. Before Run() returns, every remaining window is asked to quit
//   (its QuitRequested() is called on its thread), is quit whatever it
//   answers, and its thread is joined.
// - The destructor deletes the windows that remain (those never shown).
// - be_app is the application while it exists.
#ifndef _APPLICATION_H
#define _APPLICATION_H

#include <Looper.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class BWindow;

namespace kit {
class LaunchGuard;
class RelaunchRequests;
struct WindowState;
}  // namespace kit

class BApplication : public BLooper {
public:
    explicit BApplication(const char* signature);
    BApplication(const char* signature, status_t* error);
    virtual ~BApplication();

    status_t InitCheck() const;
    const char* Signature() const;

    // Loops on the calling thread until the application quits.
    thread_id Run() override;
    // Ends Run(): at once on the application's thread, through the queue from
    // another thread.
    void Quit() override;
    // Asks every window; true when all agreed (they have then quit).
    bool QuitRequested() override;
    // Called on the application's thread when Run() starts.
    virtual void ReadyToRun();

    void DispatchMessage(BMessage* message, BHandler* handler) override;
    void MessageReceived(BMessage* message) override;

    // The windows, in the order they were made. Safe from any thread; a
    // window may go away as soon as the call returns unless it is locked.
    int32 CountWindows() const;
    BWindow* WindowAt(int32 index) const;

private:
    friend class BWindow;

    void _Init(const char* signature, status_t* error);
    // A window registers as itself and as the looper it is (this kit knows
    // windows only as loopers).
    void _AddWindow(BWindow* window, BLooper* looper);
    void _RemoveWindow(BWindow* window);
    void _WindowThreadStarted(std::thread::id thread);
    void _QuitAllWindows();
    std::vector<kit::WindowState> _WindowStates() const;
    // Brings the windows to the front: the application was launched again.
    void _ActivateWindows();
    // Later launches are no longer answered, and may take the key.
    void _StopAnsweringLaunches();

    std::string fSignature;
    status_t fInitStatus;
    mutable std::mutex fWindowLock;
    struct Window {
        BWindow* window;
        BLooper* looper;
    };
    std::vector<Window> fWindows;
    std::vector<std::thread::id> fWindowThreads;
    std::unique_ptr<kit::RelaunchRequests> fRelaunches;
    std::unique_ptr<kit::LaunchGuard> fLaunchGuard;
};

extern BApplication* be_app;

#endif
