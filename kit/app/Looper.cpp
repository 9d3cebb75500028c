/*
 * Runs a loop that takes entries from a port and handles each with the looper's lock held. Run()
 * starts the thread; _RunLoop() sleeps in the port unlocked, then drains it locked, until
 * fQuitting is set; _LoopEnded() then closes the port and deletes the looper. Quit() sets that
 * flag when called on the loop's own thread; from another thread it posts a quit and waits for the
 * loop's thread to finish. The lock nests, with its depth and owner kept beside the mutex so that
 * Quit() can release every level first.
 */
#include <Looper.h>

#include <Message.h>

#include "app/MessagePort.h"
#include "app/ThreadRegistry.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <ctime>

#include <pthread.h>

namespace {

std::atomic<thread_id> sNextThreadId{1};

}  // namespace

BLooper::BLooper(const char* name)
    : BHandler(name),
      fPort(std::make_shared<kit::MessagePort>(this)),
      fQueue(new BMessageQueue(fPort.get())),
      fPreferred(nullptr),
      fCurrentMessage(nullptr),
      fLockCount(0),
      fThreadId(B_ERROR),
      fQuitting(false) {
    BHandler::fLooper = this;
}

BMessageQueue* BLooper::MessageQueue() const {
    return fQueue.get();
}

BLooper::~BLooper() {
    fPort->Close();
    for (BHandler* handler : fHandlers) {
        handler->fLooper = nullptr;
        if (handler->NextHandler() == this)
            handler->SetNextHandler(nullptr);
    }
    BHandler::fLooper = nullptr;
}

thread_id BLooper::Run() {
    assert(!_IsRunning());
    // Holding the lock keeps the new thread from dispatching (and perhaps
    // quitting) before it is filed.
    Lock();
    thread_id id = sNextThreadId++;
    fThreadId = id;
    // Stored here as well as by the thread itself, so that a Quit() right after Run() already
    // finds a running loop and an id to join.
    fLoopThread = kit::ThreadRegistry::Get().Start([this] { _ThreadMain(); });
    if (fLoopThread.load() == std::thread::id()) {
        const int error = errno;
        fThreadId = B_ERROR;
        Unlock();
        return B_FROM_POSIX_ERROR(error);
    }
    Unlock();
    return id;
}

// _LoopEnded() may delete the looper, so only the registry is touched afterwards. Finished() comes
// last because it lets a Quit() waiting in Join() return, which has to happen after the deletion.
void BLooper::_ThreadMain() {
    _RunLoop();
    _LoopEnded();
    kit::ThreadRegistry::Get().Finished();
}

thread_id BLooper::_RunLoop() {
    fLoopThread = std::this_thread::get_id();
    // Unset when the loop runs on the caller's own thread without Run(), so an id is drawn here.
    if (fThreadId == B_ERROR)
        fThreadId = sNextThreadId++;
    kit::PortEntry entry;
    for (;;) {
        Lock();
        bool quitting = fQuitting;
        bool idleWork = !quitting && _HasIdleWork();
        Unlock();
        if (quitting)
            break;
        // The lock is free while this sleeps, so other threads can lock the looper. With idle work
        // waiting it only polls, and `got` may be false.
        bool got = fPort->Pop(&entry, !idleWork);
        Lock();
        if (got)
            _Handle(entry);
        // Three entries queued together are handled under one lock and followed by a single
        // _Idle(). A quit ends the drain at once, and what is queued behind it is left for Close()
        // to drop.
        while (!fQuitting && fPort->Pop(&entry, false))
            _Handle(entry);
        if (!fQuitting)
            _Idle();
        Unlock();
    }
    return fThreadId;
}

void BLooper::_LoopDone() {
    fLoopThread = std::thread::id();
    fThreadId = B_ERROR;
    fQuitting = false;
}

void BLooper::_Handle(kit::PortEntry& entry) {
    switch (entry.kind) {
        case kit::PortEntry::Kind::Message: {
            // The preferred handler is looked up now, not when the message was posted, and the
            // looper stands in when there is none.
            BHandler* handler = entry.preferred ? PreferredHandler() : entry.handler;
            if (handler == nullptr)
                handler = this;
            // A handler that left the looper meanwhile gets nothing.
            if (!_IsOwnHandler(handler))
                break;
            BMessage* previous = fCurrentMessage;
            fCurrentMessage = entry.message.get();
            DispatchMessage(fCurrentMessage, handler);
            fCurrentMessage = previous;
            break;
        }
        case kit::PortEntry::Kind::Task:
            entry.task();
            break;
        case kit::PortEntry::Kind::Quit:
            fQuitting = true;
            break;
        case kit::PortEntry::Kind::Wake:
            break;
    }
    // Frees the message or task now, still under the lock; otherwise it would live on while the
    // loop sleeps for the next entry.
    entry = kit::PortEntry();
}

bool BLooper::_HasIdleWork() {
    return false;
}

void BLooper::_Idle() {}

void BLooper::_LoopEnded() {
    // Closed before the delete, so that posts fail and the port names no looper before any derived
    // destructor runs.
    fPort->Close();
    delete this;
}

bool BLooper::_IsLooperThread() const {
    return fLoopThread.load() == std::this_thread::get_id();
}

std::thread::id BLooper::_LoopThread() const {
    return fLoopThread;
}

bool BLooper::_IsRunning() const {
    return fLoopThread.load() != std::thread::id();
}

void BLooper::Quit() {
    if (_IsLooperThread()) {
        fQuitting = true;
        return;
    }
    if (_IsRunning()) {
        std::thread::id thread = fLoopThread;
        // The looper, and perhaps its port, go away as soon as the quit
        // arrives, maybe before PostQuit() returns.
        std::shared_ptr<kit::MessagePort> port = fPort;
        // The loop's thread needs the lock to handle the quit, so a caller that kept even one
        // level of it would wait in Join() forever.
        _UnlockFully();
        port->PostQuit();
        kit::ThreadRegistry::Get().Join(thread);
        return;
    }
    _UnlockFully();
    delete this;
}

bool BLooper::QuitRequested() {
    return true;
}

status_t BLooper::PostMessage(uint32 what) {
    BMessage message(what);
    return PostMessage(&message);
}

status_t BLooper::PostMessage(BMessage* message) {
    if (message == nullptr)
        return B_BAD_VALUE;
    return fPort->PostMessage(*message, nullptr, false);
}

status_t BLooper::PostMessage(uint32 what, BHandler* handler, BHandler* replyTo) {
    BMessage message(what);
    return PostMessage(&message, handler, replyTo);
}

// A null handler here means the preferred one, whereas the one-argument form addresses the looper
// itself.
status_t BLooper::PostMessage(BMessage* message, BHandler* handler, BHandler*) {
    if (message == nullptr)
        return B_BAD_VALUE;
    if (handler != nullptr && handler->Looper() != this)
        return B_BAD_HANDLER;
    return fPort->PostMessage(*message, handler, handler == nullptr);
}

void BLooper::DispatchMessage(BMessage* message, BHandler* handler) {
    if (message->what == B_QUIT_REQUESTED && handler == this) {
        if (QuitRequested())
            Quit();
        return;
    }
    handler->MessageReceived(message);
}

void BLooper::MessageReceived(BMessage* message) {
    BHandler::MessageReceived(message);
}

BMessage* BLooper::CurrentMessage() const {
    return fCurrentMessage;
}

void BLooper::AddHandler(BHandler* handler) {
    assert(handler != nullptr);
    if (handler->fLooper == this)
        return;
    assert(handler->fLooper == nullptr);
    fHandlers.push_back(handler);
    handler->fLooper = this;
    if (handler->NextHandler() == nullptr)
        handler->SetNextHandler(this);
}

bool BLooper::RemoveHandler(BHandler* handler) {
    auto it = std::find(fHandlers.begin(), fHandlers.end(), handler);
    if (it == fHandlers.end())
        return false;
    fHandlers.erase(it);
    handler->fLooper = nullptr;
    if (handler->NextHandler() == this)
        handler->SetNextHandler(nullptr);
    if (fPreferred == handler)
        fPreferred = nullptr;
    return true;
}

int32 BLooper::IndexOf(BHandler* handler) const {
    auto it = std::find(fHandlers.begin(), fHandlers.end(), handler);
    return it == fHandlers.end() ? -1 : (int32)(it - fHandlers.begin());
}

bool BLooper::_IsOwnHandler(BHandler* handler) const {
    return handler == this ||
           std::find(fHandlers.begin(), fHandlers.end(), handler) != fHandlers.end();
}

BHandler* BLooper::PreferredHandler() const {
    return fPreferred;
}

void BLooper::SetPreferredHandler(BHandler* handler) {
    fPreferred = handler != nullptr && _IsOwnHandler(handler) ? handler : nullptr;
}

bool BLooper::Lock() {
    fLock.lock();
    if (fLockCount++ == 0)
        fLockOwner = std::this_thread::get_id();
    return true;
}

status_t BLooper::LockWithTimeout(bigtime_t timeout) {
    // pthread_mutex_timedlock, as the standard library does where it has
    // nothing better: try_lock_for uses pthread_mutex_clocklock here, which
    // ThreadSanitizer does not see, and it would then take everything this
    // lock guards for a race.
    timespec deadline;
    clock_gettime(CLOCK_REALTIME, &deadline);
    const bigtime_t wait = std::max<bigtime_t>(0, timeout);
    // For 1500000 microseconds this adds 1 second and 500000000 nanoseconds. If the clock's
    // nanoseconds were 700000000, the sum of 1200000000 is over a full second, so one is carried
    // and 200000000 stays, as pthread_mutex_timedlock needs a value below 1000000000.
    deadline.tv_sec += wait / 1000000;
    deadline.tv_nsec += (wait % 1000000) * 1000;
    if (deadline.tv_nsec >= 1000000000) {
        deadline.tv_sec++;
        deadline.tv_nsec -= 1000000000;
    }
    if (pthread_mutex_timedlock(fLock.native_handle(), &deadline) != 0)
        return B_TIMED_OUT;
    if (fLockCount++ == 0)
        fLockOwner = std::this_thread::get_id();
    return B_OK;
}

void BLooper::Unlock() {
    assert(IsLocked());
    // The owner is cleared while the mutex is still held; done afterwards, it could wipe out the
    // id of the next thread to lock.
    if (--fLockCount == 0)
        fLockOwner = std::thread::id();
    fLock.unlock();
}

bool BLooper::IsLocked() const {
    return fLockOwner.load() == std::this_thread::get_id();
}

int32 BLooper::_UnlockFully() {
    int32 count = 0;
    while (IsLocked()) {
        Unlock();
        count++;
    }
    return count;
}
