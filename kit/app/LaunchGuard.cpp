#include "app/LaunchGuard.h"

#include "app/LaunchProtocol.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <system_error>

namespace kit {

namespace {

// How long a later launch gives the instance in all, to answer or to make way
// (an instance that is starting is bound but not yet listening; one that is
// ending is still bound but no longer answers): a frozen instance must not
// keep the user waiting for a window. And how long the instance waits for a
// request once a launch has connected.
constexpr std::chrono::milliseconds kClaimTimeout(1000);
constexpr int kRequestTimeoutMs = 1000;
constexpr int kRetryDelayMs = 10;

bool SameUser(int socket) {
    ucred credentials = {};
    socklen_t length = sizeof(credentials);
    return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           credentials.uid == getuid();
}

// Up to `size` bytes the peer sends within `timeoutMs`: how many; 0 when it
// closes or sends nothing in time, less when the read fails.
ssize_t ReadSome(int socket, char* bytes, size_t size, int timeoutMs) {
    pollfd poller = {socket, POLLIN, 0};
    int ready;
    do {
        ready = poll(&poller, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    return ready == 1 ? read(socket, bytes, size) : 0;
}

// The byte the peer sends within `timeoutMs`; 0 when it closes, sends
// nothing in time or the read fails.
char ReadByte(int socket, int timeoutMs) {
    char byte = 0;
    return ReadSome(socket, &byte, 1, timeoutMs) == 1 ? byte : 0;
}

// The activation token that follows a request, read within `timeoutMs`:
// empty when there is none, or it is cut short, or is no token.
std::string ReadToken(int socket, int timeoutMs) {
    const size_t length = static_cast<unsigned char>(ReadByte(socket, timeoutMs));
    std::string token;
    while (token.size() < length) {
        char part[kLaunchTokenMax];
        const ssize_t got = ReadSome(socket, part, length - token.size(), timeoutMs);
        if (got <= 0)
            return "";
        token.append(part, size_t(got));
    }
    return IsLaunchToken(token) ? token : "";
}

enum class Answer { Agreed, NotListening, Refused };

// Asks the instance bound to `address` to come to the front, passing it
// `token`, waiting at most `timeoutMs` for its answer.
Answer AskInstance(const LaunchAddress& address, const std::string& token, int timeoutMs) {
    int client = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (client < 0)
        return Answer::Refused;
    Answer answer = Answer::NotListening;
    // A full backlog (EAGAIN) or a name not yet listening (ECONNREFUSED) is
    // worth another try.
    if (connect(client, address.Raw(), address.length) == 0) {
        if (!SameUser(client)) {
            answer = Answer::Refused;
        } else if (const std::string request = LaunchRequest(token);
                   send(client, request.data(), request.size(), MSG_NOSIGNAL) ==
                   ssize_t(request.size())) {
            // An instance that is ending closes without answering: try again,
            // and perhaps become the instance.
            answer = ReadByte(client, timeoutMs) == kLaunchAgreed ? Answer::Agreed
                                                                  : Answer::NotListening;
        }
    } else if (errno != ECONNREFUSED && errno != EAGAIN) {
        answer = Answer::Refused;
    }
    close(client);
    return answer;
}

}  // namespace

LaunchGuard::Outcome LaunchGuard::Claim(const std::string& key, std::unique_ptr<LaunchGuard>* guard,
                                        const std::string& activationToken) {
    const LaunchAddress address = LaunchAddressFor(key);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + kClaimTimeout;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            break;
        int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (server < 0)
            return Outcome::Unavailable;
        if (bind(server, address.Raw(), address.length) == 0) {
            int stop[2];
            if (listen(server, 16) != 0 || pipe2(stop, O_CLOEXEC) != 0) {
                close(server);
                return Outcome::Unavailable;
            }
            guard->reset(new LaunchGuard(server, stop[0], stop[1]));
            return Outcome::Claimed;
        }
        const int error = errno;
        close(server);
        if (error != EADDRINUSE)
            return Outcome::Unavailable;
        switch (AskInstance(address, activationToken, int(left.count()))) {
            case Answer::Agreed:
                return Outcome::HandedOver;
            case Answer::Refused:
                return Outcome::Unavailable;
            case Answer::NotListening:
                poll(nullptr, 0, kRetryDelayMs);
                break;
        }
    }
    fprintf(stderr, "%s: the running instance does not answer; opening another window\n",
            program_invocation_short_name);
    return Outcome::Unavailable;
}

LaunchGuard::LaunchGuard(int socket, int stopRead, int stopWrite)
    : fSocket(socket), fStopRead(stopRead), fStopWrite(stopWrite) {}

LaunchGuard::~LaunchGuard() {
    if (fThread.joinable()) {
        const char stop = 0;
        while (write(fStopWrite, &stop, 1) < 0 && errno == EINTR) {
        }
        fThread.join();
    }
    close(fSocket);
    close(fStopRead);
    close(fStopWrite);
}

void LaunchGuard::Listen(Relaunched relaunched) {
    if (fThread.joinable())
        return;
    fRelaunched = std::move(relaunched);
    try {
        fThread = std::thread([this] { Serve(); });
    } catch (const std::system_error&) {
        // Later launches then find nobody answering, and open a window of
        // their own: better than no window at all.
    }
}

void LaunchGuard::Serve() {
    while (true) {
        pollfd pollers[2] = {{fSocket, POLLIN, 0}, {fStopRead, POLLIN, 0}};
        if (poll(pollers, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (pollers[1].revents != 0)
            return;
        int client = accept4(fSocket, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // A request the application did not take is not answered: the
        // launch must not end on the word of an instance that will not come
        // forward (one whose loop has ended, say).
        if (SameUser(client) && ReadByte(client, kRequestTimeoutMs) == kLaunchComeForward &&
            fRelaunched(ReadToken(client, kRequestTimeoutMs))) {
            // The later launch may have given up already: no error, and no
            // SIGPIPE either.
            (void)!send(client, &kLaunchAgreed, 1, MSG_NOSIGNAL);
        }
        close(client);
    }
}

}  // namespace kit
