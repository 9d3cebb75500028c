#include "accessibility/SessionBus.h"

#include "accessibility/DBusAddress.h"
#include "accessibility/DBusMessage.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>

namespace kit {
namespace {

using Clock = std::chrono::steady_clock;

// The bus's answer to the authentication is "OK <its guid>"; longer lines
// are garbage.
constexpr size_t kMaxAuthLine = 256;
constexpr size_t kReceiveChunk = 4096;

// The calls, by the serials they are sent with: the bus takes none before Hello.
constexpr uint32_t kHelloSerial = 1;
constexpr uint32_t kIsEnabledSerial = 2;  // and 3, ScreenReaderEnabled
constexpr uint32_t kAddMatchSerial = 4;
constexpr uint32_t kLaterQuestions = 5;  // and up, two at a time

// The status's changes, as the launcher announces them.
constexpr char kStatusChanges[] =
    "type='signal',sender='org.a11y.Bus',path='/org/a11y/bus',"
    "interface='org.freedesktop.DBus.Properties',member='PropertiesChanged'";

DBusCall Hello() {
    return {"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello", {}};
}

DBusCall AddMatch(const char* rule) {
    return {"org.freedesktop.DBus",
            "/org/freedesktop/DBus",
            "org.freedesktop.DBus",
            "AddMatch",
            {rule}};
}

DBusCall GetStatus(const char* property) {
    return {"org.a11y.Bus",
            "/org/a11y/bus",
            "org.freedesktop.DBus.Properties",
            "Get",
            {"org.a11y.Status", property}};
}

// A socket connected to the bus, closed when it goes; every wait on it ends
// at the deadline.
class BusConnection {
public:
    BusConnection(int fd, Clock::time_point deadline) : fFd(fd), fDeadline(deadline) {}
    ~BusConnection() { close(fFd); }
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;

    bool Send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t sent = send(fFd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent > 0) {
                bytes.remove_prefix(sent);
            } else if (sent < 0 && errno == EINTR) {
                continue;
            } else if (sent < 0 && errno == EAGAIN) {
                if (!WaitFor(POLLOUT))
                    return false;
            } else {
                return false;
            }
        }
        return true;
    }

    // Appends what arrives next to Received(); false when nothing can.
    bool ReceiveMore() {
        char chunk[kReceiveChunk];
        for (;;) {
            const ssize_t count = recv(fFd, chunk, sizeof chunk, 0);
            if (count > 0) {
                fReceived.append(chunk, count);
                return true;
            }
            if (count == 0 || (errno != EAGAIN && errno != EINTR))
                return false;
            if (errno == EAGAIN && !WaitFor(POLLIN))
                return false;
        }
    }

    std::string& Received() { return fReceived; }

    // From now on, waits end only when something arrives.
    void WaitWithoutEnd() { fDeadline = Clock::time_point::max(); }

private:
    bool WaitFor(short events) {
        for (;;) {
            int timeout = -1;
            if (fDeadline != Clock::time_point::max()) {
                const auto left =
                    std::chrono::ceil<std::chrono::milliseconds>(fDeadline - Clock::now());
                if (left.count() <= 0)
                    return false;
                timeout = static_cast<int>(std::min<std::chrono::milliseconds::rep>(
                    left.count(), std::numeric_limits<int>::max()));
            }
            pollfd watched = {fFd, events, 0};
            const int ready = poll(&watched, 1, timeout);
            if (ready > 0)
                return true;  // or an error or hang-up, which the next call reports
            if (ready == 0 || errno != EINTR)
                return false;
        }
    }

    int fFd;
    Clock::time_point fDeadline;
    std::string fReceived;
};

// A connected, non-blocking socket; -1 when the bus is not there.
int Connect(const UnixSocketName& socketName) {
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The name fits: UnixSocketsOf leaves out those that do not. A path ends
    // in a NUL; an abstract name starts with one.
    const size_t start = socketName.abstract ? 1 : 0;
    memcpy(address.sun_path + start, socketName.name.data(), socketName.name.size());
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + socketName.name.size());

    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    // A unix socket connects at once, or fails at once (EAGAIN: its queue is full).
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// EXTERNAL: the bus reads our uid from the socket and checks the one we
// name, written as the hex codes of its decimal digits.
bool Authenticate(BusConnection& bus) {
    static const char kHex[] = "0123456789abcdef";
    std::string request("\0AUTH EXTERNAL ", 15);
    for (const char digit : std::to_string(getuid())) {
        request += kHex[static_cast<unsigned char>(digit) >> 4];
        request += kHex[static_cast<unsigned char>(digit) & 0xf];
    }
    request += "\r\n";
    if (!bus.Send(request))
        return false;

    std::string& received = bus.Received();
    size_t end;
    while ((end = received.find("\r\n")) == std::string::npos) {
        if (received.size() > kMaxAuthLine || !bus.ReceiveMore())
            return false;
    }
    const std::string line = received.substr(0, end);
    received.erase(0, end + 2);  // anything after it is the start of a message
    const size_t kGuidLength = 32;
    if (line.size() != 3 + kGuidLength || line.compare(0, 3, "OK ") != 0)
        return false;
    return std::all_of(line.begin() + 3, line.end(), IsHexDigit);
}

enum class Answer { Yes, No, Failed };

// The next whole message received; nothing when the bus fails or garbles.
std::optional<DBusMessage> NextMessage(BusConnection& bus) {
    std::string& received = bus.Received();
    for (;;) {
        const std::optional<size_t> size = DBusMessageSize(received);
        if (!size)
            return std::nullopt;
        if (*size == 0 || *size > received.size()) {
            if (!bus.ReceiveMore())
                return std::nullopt;
            continue;
        }
        std::optional<DBusMessage> message =
            ParseDBusMessage(std::string_view(received).substr(0, *size));
        received.erase(0, *size);
        return message;
    }
}

// A change to the status, as matched by kStatusChanges: PropertiesChanged
// of org.a11y.Status.
bool IsStatusChange(const DBusMessage& message) {
    return static_cast<DBusMessageType>(message.type) == DBusMessageType::Signal &&
           message.signature == "sa{sv}as" &&
           message.body.find("org.a11y.Status") != std::string::npos;
}

// Reads until both questions (serials `first` and `first` + 1) are
// answered: Yes as soon as one is true; an error reply counts as false.
// Notes in `changed` a change to the status that came meanwhile.
Answer ReadAnswers(BusConnection& bus, uint32_t first, bool* changed) {
    bool answered[2] = {false, false};
    for (;;) {
        const std::optional<DBusMessage> message = NextMessage(bus);
        if (!message)
            return Answer::Failed;
        if (IsStatusChange(*message))
            *changed = true;
        const auto type = static_cast<DBusMessageType>(message->type);
        if (type != DBusMessageType::MethodReturn && type != DBusMessageType::Error)
            continue;
        if (message->replySerial != first && message->replySerial != first + 1)
            continue;
        if (type == DBusMessageType::MethodReturn && VariantBoolean(*message).value_or(false))
            return Answer::Yes;
        answered[message->replySerial - first] = true;
        if (answered[0] && answered[1])
            return Answer::No;
    }
}

std::string StatusQuestions(uint32_t first) {
    return MarshalDBusCall(GetStatus("IsEnabled"), first) +
           MarshalDBusCall(GetStatus("ScreenReaderEnabled"), first + 1);
}

// Sends the calls, then reads until both properties are answered: true as
// soon as one is true. An error reply counts as false.
bool AskStatus(BusConnection& bus) {
    if (!bus.Send("BEGIN\r\n" + MarshalDBusCall(Hello(), kHelloSerial) +
                  StatusQuestions(kIsEnabledSerial)))
        return false;
    bool changed = false;
    return ReadAnswers(bus, kIsEnabledSerial, &changed) == Answer::Yes;
}

// Asks as AskStatus does, having asked the bus for the status's changes
// first, then asks again after each change until one answer is true.
bool WatchStatus(BusConnection& bus) {
    if (!bus.Send("BEGIN\r\n" + MarshalDBusCall(Hello(), kHelloSerial) +
                  MarshalDBusCall(AddMatch(kStatusChanges), kAddMatchSerial) +
                  StatusQuestions(kIsEnabledSerial)))
        return false;
    bool changed = false;
    Answer answer = ReadAnswers(bus, kIsEnabledSerial, &changed);
    bus.WaitWithoutEnd();
    for (uint32_t serial = kLaterQuestions; answer == Answer::No; serial += 2) {
        while (!changed) {
            const std::optional<DBusMessage> message = NextMessage(bus);
            if (!message)
                return false;
            changed = IsStatusChange(*message);
        }
        changed = false;
        if (!bus.Send(StatusQuestions(serial)))
            return false;
        answer = ReadAnswers(bus, serial, &changed);
    }
    return answer == Answer::Yes;
}

// Runs `exchange` on the first bus at `address` that takes the connection,
// which is the session's, once authenticated; every wait ends by `timeout`
// unless the exchange lifts that.
bool OnSessionBus(const std::string& address, std::chrono::milliseconds timeout,
                  bool (*exchange)(BusConnection&)) {
    const Clock::time_point deadline = Clock::now() + timeout;
    for (const UnixSocketName& socketName : UnixSocketsOf(address)) {
        const int fd = Connect(socketName);
        if (fd < 0)
            continue;
        BusConnection bus(fd, deadline);
        return Authenticate(bus) && exchange(bus);
    }
    return false;
}

}  // namespace

bool WaitForSessionToAskForAccessibility(const std::string& address,
                                         std::chrono::milliseconds timeout) {
    return OnSessionBus(address, timeout, WatchStatus);
}

bool SessionAsksForAccessibility(const std::string& address, std::chrono::milliseconds timeout) {
    return OnSessionBus(address, timeout, AskStatus);
}

}  // namespace kit
