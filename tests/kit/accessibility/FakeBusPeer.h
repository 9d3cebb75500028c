// A bus that plays a script to one client over a unix socket, on a thread of
// its own: it answers the client's authentication with the script's line,
// waits for the client to begin and send its three calls, answers those,
// then holds the connection until the client closes it. Every wait is
// bounded, and ends when the peer goes.
#ifndef KIT_TEST_FAKE_BUS_PEER_H
#define KIT_TEST_FAKE_BUS_PEER_H

#include "accessibility/DBusAddress.h"

#include <cstdint>
#include <functional>
#include <string>
#include <thread>

namespace kit::test {

// The serials of the client's calls, told apart by what they ask.
struct ClientCalls {
    uint32_t hello = 0;
    uint32_t isEnabled = 0;
    uint32_t screenReaderEnabled = 0;
};

struct PeerScript {
    // Sent once the client's AUTH line is in; nothing more happens when empty.
    std::string authReply;
    // Sent once the client has begun and its calls are in; none: silence.
    std::function<std::string(const ClientCalls&)> answer;
    // Close the connection right after answering.
    bool hangUp = false;
};

class FakeBusPeer {
public:
    // Listens on `socket`; throws std::runtime_error when it cannot.
    FakeBusPeer(const UnixSocketName& socket, PeerScript script);
    ~FakeBusPeer();
    FakeBusPeer(const FakeBusPeer&) = delete;
    FakeBusPeer& operator=(const FakeBusPeer&) = delete;

    // Whether a client connected; waits for the peer to finish.
    bool Finish();

private:
    void Serve();

    PeerScript fScript;
    int fListener = -1;
    int fStop = -1;  // an eventfd that ends every wait
    bool fConnected = false;
    std::thread fThread;
};

}  // namespace kit::test

#endif
