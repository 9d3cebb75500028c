/*
 * Plays the bus's side of a connection for one client. The constructor binds and listens, then
 * starts a thread that runs Serve: accept, read the AUTH line, send the scripted line, collect the
 * three calls, answer, hold. Client wraps the accepted socket, and its waits watch the eventfd
 * fStop besides the socket, so Finish can end the thread at any wait. Finish must join the thread
 * before the descriptors are closed or fConnected is read.
 */
#include "FakeBusPeer.h"

#include "Timeouts.h"
#include "accessibility/DBusMessage.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace kit::test {
namespace {

using Clock = std::chrono::steady_clock;

// One accepted client, with waits that end at the deadline or when the peer
// is told to stop.
class Client {
public:
    // Takes over `fd` and closes it when destroyed; `stop` is only borrowed and stays the peer's.
    // The deadline is one point in time for the whole conversation, not a fresh allowance per
    // wait.
    Client(int fd, int stop, Clock::time_point deadline)
        : fFd(fd), fStop(stop), fDeadline(deadline) {}
    ~Client() { close(fFd); }

    // Reads more into Received(); false at the client's end, or the wait's.
    bool ReceiveMore() {
        if (!WaitFor(POLLIN))
            return false;
        char chunk[4096];
        // Zero means the client closed its end. EAGAIN after a wake-up counts as success with
        // nothing added, so callers loop and look again.
        const ssize_t count = recv(fFd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (count <= 0)
            return count < 0 && errno == EAGAIN;
        fReceived.append(chunk, count);
        return true;
    }

    // The client may have gone (it is told garbage): what is not sent is dropped.
    void Send(std::string bytes) {
        // A send may take only part of the bytes; what went out is erased from the front and the
        // rest waits for room.
        while (!bytes.empty() && WaitFor(POLLOUT)) {
            // Without MSG_NOSIGNAL, writing to a client that has gone would raise SIGPIPE and end
            // the whole test process.
            const ssize_t sent = send(fFd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent < 0 && errno != EAGAIN)
                return;
            if (sent > 0)
                bytes.erase(0, sent);
        }
    }

    std::string& Received() { return fReceived; }

private:
    bool WaitFor(short events) {
        // Rounded up, since 0.4 ms left would otherwise become a poll timeout of 0 and end the
        // wait early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(fDeadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd watched[2] = {{fFd, events, 0}, {fStop, POLLIN, 0}};
        // A stop wins even when the socket is ready too. Nothing reads the eventfd, so once
        // written it stays readable and every later wait fails at once.
        return poll(watched, 2, static_cast<int>(left.count())) > 0 && watched[1].revents == 0;
    }

    int fFd;
    int fStop;
    Clock::time_point fDeadline;
    std::string fReceived;
};

// The client's calls, once it has begun and all three are in; nullopt while
// they are not.
std::optional<ClientCalls> CallsIn(const std::string& received) {
    // Works on the whole buffer anew each time, as the text may arrive in pieces. The messages
    // start right after the 7 bytes of "BEGIN\r\n".
    const size_t begin = received.find("BEGIN\r\n");
    if (begin == std::string::npos)
        return std::nullopt;
    std::string_view rest = std::string_view(received).substr(begin + 7);
    ClientCalls calls;
    for (int count = 0; count < 3; count++) {
        const std::optional<size_t> size = DBusMessageSize(rest);
        // An unreadable call is treated like an incomplete one, so the peer then keeps waiting
        // until the client goes, the deadline passes or it is stopped.
        if (!size || *size == 0 || *size > rest.size())
            return std::nullopt;
        const std::string_view bytes = rest.substr(0, *size);
        const std::optional<DBusMessage> call = ParseDBusMessage(bytes);
        if (!call)
            return std::nullopt;
        // Calls are told apart by the text in their bytes, so their order does not matter; one
        // that names neither property counts as the hello.
        if (bytes.find("ScreenReaderEnabled") != std::string_view::npos) {
            calls.screenReaderEnabled = call->serial;
        } else if (bytes.find("IsEnabled") != std::string_view::npos) {
            calls.isEnabled = call->serial;
        } else {
            calls.hello = call->serial;
        }
        rest.remove_prefix(*size);
    }
    return calls;
}

}  // namespace

FakeBusPeer::FakeBusPeer(const UnixSocketName& socketName, PeerScript script)
    : fScript(std::move(script)) {
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // An abstract name follows a leading NUL in sun_path, while a path starts at 0 and ends with a
    // NUL. Either way one extra byte is used, hence the + 1 in the check and in the length.
    const size_t start = socketName.abstract ? 1 : 0;
    if (socketName.name.size() + 1 > sizeof address.sun_path)
        throw std::runtime_error("socket name too long: " + socketName.name);
    memcpy(address.sun_path + start, socketName.name.data(), socketName.name.size());
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + socketName.name.size());

    fListener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    fStop = eventfd(0, EFD_CLOEXEC);
    if (fListener < 0 || fStop < 0 ||
        bind(fListener, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
        listen(fListener, 4) != 0) {
        // The reason is taken before the calls to close, which may change errno. The destructor
        // does not run when a constructor throws, so both descriptors are closed here.
        const std::string why = strerror(errno);
        close(fListener);
        close(fStop);
        throw std::runtime_error("cannot listen on " + socketName.name + ": " + why);
    }
    // Started last, once the socket listens: a client may connect as soon as the constructor
    // returns.
    fThread = std::thread([this] { Serve(); });
}

FakeBusPeer::~FakeBusPeer() {
    Finish();
    close(fListener);
    close(fStop);
}

bool FakeBusPeer::Finish() {
    // Lets Finish be called by a test and again by the destructor. It stops the peer rather than
    // waiting for its script, so a client that has not been accepted by then is not counted.
    if (fThread.joinable()) {
        const uint64_t one = 1;
        (void)!write(fStop, &one, sizeof one);
        fThread.join();
    }
    return fConnected;
}

void FakeBusPeer::Serve() {
    const Clock::time_point deadline = Clock::now() + kWait;
    pollfd watched[2] = {{fListener, POLLIN, 0}, {fStop, POLLIN, 0}};
    if (poll(watched, 2, static_cast<int>(kWait.count())) <= 0 || watched[1].revents != 0)
        return;
    const int fd = accept4(fListener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    fConnected = true;
    Client client(fd, fStop, deadline);

    // Stays true while the connection is worth keeping open; a failed wait or a scripted hang-up
    // clears it.
    bool hold = true;
    while (client.Received().find("\r\n") == std::string::npos && (hold = client.ReceiveMore())) {
    }
    if (hold && !fScript.authReply.empty()) {
        client.Send(fScript.authReply);
        if (fScript.answer) {
            std::optional<ClientCalls> calls;
            // Looks at what has already arrived before waiting, because the client may have sent
            // its calls along with BEGIN.
            while (!(calls = CallsIn(client.Received())) && (hold = client.ReceiveMore())) {
            }
            if (calls) {
                client.Send(fScript.answer(*calls));
                // With hangUp the last loop is skipped, and the Client's destructor closes the
                // socket on return.
                hold = !fScript.hangUp;
            }
        }
    }
    // Until the client goes, or the peer is told to stop.
    while (hold && client.ReceiveMore()) {
    }
}

}  // namespace kit::test
