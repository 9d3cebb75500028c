// A looper: a thread with a message queue, and the handlers it serves.
//
// Threads:
// - Each looper owns one thread and one queue. Run() starts the thread
//   (BApplication::Run() loops on the calling thread instead). Only the
//   looper's own thread dispatches its messages.
// - PostMessage() may be called from any thread. It copies the message into
//   the queue and returns at once; it fails with B_BAD_PORT_ID once the looper
//   has quit.
// - The looper's thread holds the looper's lock while it dispatches a message
//   (and while a window paints). Lock() and Unlock() nest; another thread that
//   must touch a looper's handlers (views of a shown window, say) locks it
//   first.
// - Quit() from the looper's own thread ends the loop once the current message
//   is handled; the looper is then deleted on its thread. Quit() from another
//   thread (with or without the lock) releases the lock, asks the thread to
//   end, waits for it and returns when the looper has been deleted. Quit() on
//   a looper that never ran deletes it at once.
// - A B_QUIT_REQUESTED sent to the looper itself calls QuitRequested(); true
//   quits. BApplication::Run() quits every remaining window and joins its
//   thread before it returns.
// - The thread sleeps on its queue when it has nothing to do: no polling.
#ifndef _LOOPER_H
#define _LOOPER_H

#include <AppDefs.h>
#include <Handler.h>
#include <MessageQueue.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kit {
class LooperAccess;
class MessagePort;
struct PortEntry;
}  // namespace kit

class BLooper : public BHandler {
public:
    explicit BLooper(const char* name = nullptr);
    virtual ~BLooper();

    // Starts the looper's thread; returns its id, or B_NO_MORE_THREADS (or
    // another negative error) when no thread can be started.
    virtual thread_id Run();
    virtual void Quit();
    virtual bool QuitRequested();

    // A message for the looper itself.
    status_t PostMessage(uint32 what);
    status_t PostMessage(BMessage* message);
    // A message for `handler`, which must belong to this looper; a null
    // handler means the preferred handler (or the looper when there is none).
    status_t PostMessage(uint32 what, BHandler* handler, BHandler* replyTo = nullptr);
    status_t PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo = nullptr);

    virtual void DispatchMessage(BMessage* message, BHandler* handler);
    void MessageReceived(BMessage* message) override;

    // The message being dispatched, or null between messages.
    BMessage* CurrentMessage() const;
    // What waits to be dispatched; the looper's own, for as long as it lives.
    BMessageQueue* MessageQueue() const;

    void AddHandler(BHandler* handler);
    bool RemoveHandler(BHandler* handler);
    int32 IndexOf(BHandler* handler) const;

    BHandler* PreferredHandler() const;
    void SetPreferredHandler(BHandler* handler);

    bool Lock();
    // Lock(), giving up after `timeout` microseconds: B_OK, or B_TIMED_OUT.
    status_t LockWithTimeout(bigtime_t timeout);
    void Unlock();
    // True when the calling thread holds the lock.
    bool IsLocked() const;

protected:
    // Kit internals for the window and the application.

    // Runs the loop on the calling thread until the looper quits; returns the
    // loop's thread id.
    thread_id _RunLoop();
    // Marks the loop as no longer running (after _RunLoop on a borrowed thread).
    void _LoopDone();
    // Work to do once the queue is empty (a window paints), under the lock.
    virtual bool _HasIdleWork();
    virtual void _Idle();
    // Called on the looper's own thread once its loop has ended; deletes the
    // looper.
    virtual void _LoopEnded();
    bool _IsLooperThread() const;
    bool _IsRunning() const;
    std::thread::id _LoopThread() const;
    // Releases every lock the calling thread holds; returns how many.
    int32 _UnlockFully();

    std::shared_ptr<kit::MessagePort> fPort;

private:
    friend class kit::LooperAccess;

    void _ThreadMain();
    void _Handle(kit::PortEntry& entry);
    bool _IsOwnHandler(BHandler* handler) const;

    std::unique_ptr<BMessageQueue> fQueue;
    std::vector<BHandler*> fHandlers;
    BHandler* fPreferred;
    BMessage* fCurrentMessage;
    std::recursive_timed_mutex fLock;
    std::atomic<std::thread::id> fLockOwner;
    int32 fLockCount;
    std::atomic<std::thread::id> fLoopThread;  // the thread running the loop
    std::atomic<thread_id> fThreadId;
    std::atomic<bool> fQuitting;
};

#endif
