// The probe against peers that play a script: well-behaved buses in either
// byte order, and hostile ones.
#include "accessibility/SessionBus.h"

#include "FakeBusPeer.h"
#include "MessageBytes.h"
#include "TempFolder.h"
#include "Timeouts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <ostream>
#include <string>

namespace {

using kit::test::BooleanReply;
using kit::test::ByteOrder;
using kit::test::ClientCalls;
using kit::test::HelloReply;
using kit::test::kWait;
using kit::test::NameAcquired;
using kit::test::PeerScript;
using kit::test::ServiceUnknownReply;

constexpr auto kLittle = ByteOrder::Little;
constexpr auto kBig = ByteOrder::Big;

// The guid is 32 hex digits, in both letter cases on purpose: the cases that expect a yes start
// with this line, so a reader that took lower case alone would fail them.
const std::string kOk = "OK 0123456789abcdef0123456789ABCDEF\r\n";

// How long a probe waits on a peer that says nothing more.
constexpr std::chrono::milliseconds kSilence{200};

// What a bus says after Hello: its reply, then NameAcquired.
std::string Welcome(ByteOrder order, const ClientCalls& calls) {
    // Serials 1 and 2 are the bus's own and the answers start higher, so no two messages in one
    // ordinary exchange share a serial. The reply must carry the serial the client gave its Hello,
    // which is why the bytes are built from the recorded calls and not fixed in advance.
    return HelloReply(order, 1, calls.hello) + NameAcquired(order, 2);
}

// A launcher's two answers, in the order asked.
std::string Answers(ByteOrder order, const ClientCalls& calls, bool isEnabled, bool screenReader) {
    // Each reply carries the serial of the call it answers, taken from what the client sent; 10
    // and 11 are the replies' own serials.
    return BooleanReply(order, 10, calls.isEnabled, isEnabled) +
           BooleanReply(order, 11, calls.screenReaderEnabled, screenReader);
}

// The welcome, then one answer that the client's calls make true.
std::string Yes(const ClientCalls& calls) {
    // One true is enough for a yes, so the screen reader's answer stays false. The hostile cases
    // append this whole exchange after the bad bytes.
    return Welcome(kLittle, calls) + Answers(kLittle, calls, true, false);
}

struct PeerCase {
    // Also becomes the test's name through the generator lambda, so it must be unique within its
    // suite and made of letters, digits or underscores.
    const char* name;
    // In order: the line sent in answer to authentication, a function that makes the bytes sent
    // after the client's calls, and whether the peer then hangs up. An empty script accepts the
    // connection and says nothing.
    PeerScript script;
    // Peers that fall silent while staying connected get kSilence, because such a probe ends by
    // running out of time; the others get the longer kWait, so that a slow machine does not decide
    // the result.
    std::chrono::milliseconds timeout;
    bool expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PeerCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const PeerCase& c, std::ostream* os) {
    *os << c.name;
}

class ScriptedPeer : public ::testing::TestWithParam<PeerCase> {
protected:
    // A new fixture is made for each case, so no case meets the socket of another. As a member it
    // also outlives the peer, which is local to the test body.
    kit::test::TempFolder folder_;
};

TEST_P(ScriptedPeer, Answers) {
    const std::string socket = folder_ / "bus";
    // Constructed before the probe is called, so that there is something to connect to. The false
    // says that the name is a path and not an abstract name.
    kit::test::FakeBusPeer peer({false, socket}, GetParam().script);
    EXPECT_EQ(kit::SessionAsksForAccessibility("unix:path=" + socket, GetParam().timeout),
              GetParam().expected);
    // Without this check, the cases that expect a no would also pass if the probe had failed
    // before reaching the peer.
    EXPECT_TRUE(peer.Finish()) << "the probe never connected";
}

// A yes is expected exactly where one of the two real answers is a boolean true; errors, false and
// other types count as no.
INSTANTIATE_TEST_SUITE_P(
    WellBehaved, ScriptedPeer,
    ::testing::Values(
        PeerCase{"EnabledLittleEndian",
                 {kOk,
                  [](const ClientCalls& c) {
                      return Welcome(kLittle, c) + Answers(kLittle, c, true, false);
                  }},
                 kWait,
                 true},
        PeerCase{
            "ScreenReaderBigEndian",
            {kOk,
             [](const ClientCalls& c) { return Welcome(kBig, c) + Answers(kBig, c, false, true); }},
            kWait,
            true},
        PeerCase{"BothOff",
                 {kOk,
                  [](const ClientCalls& c) {
                      // The welcome is big-endian and the answers little-endian: a D-Bus message
                      // states its own byte order in its first byte, so the order must be read
                      // anew for each message and not kept from the first.
                      return Welcome(kBig, c) + Answers(kLittle, c, false, false);
                  }},
                 kWait,
                 false},
        PeerCase{"AnswersInTheOtherOrder",
                 {kOk,
                  [](const ClientCalls& c) {
                      // The second call is answered first, and with true. The false that follows
                      // for the other property must not undo it.
                      return Welcome(kLittle, c) +
                             BooleanReply(kLittle, 10, c.screenReaderEnabled, true) +
                             BooleanReply(kLittle, 11, c.isEnabled, false);
                  }},
                 kWait,
                 true},
        // Only the replies to its own calls count: not another's true, not a signal's.
        PeerCase{"ATrueThatAnswersNothingAsked",
                 {kOk,
                  [](const ClientCalls& c) {
                      // Three trues come before the real answers: a reply to serial 99, a second
                      // reply to Hello, and a signal (type 4). Both real answers are false, so
                      // counting any one of the three would turn the expected no into a yes.
                      return Welcome(kLittle, c) + BooleanReply(kLittle, 9, 99, true) +
                             BooleanReply(kLittle, 10, c.hello, true) +
                             kit::test::MessageBytes(
                                 kLittle, {.type = 4,
                                           .serial = 12,
                                           .stringFields = {},
                                           .signature = "v",
                                           .body = kit::test::VariantBooleanBody(kLittle, true)}) +
                             Answers(kLittle, c, false, false);
                  }},
                 kWait,
                 false},
        PeerCase{"OneErrorOneTrue",
                 {kOk,
                  [](const ClientCalls& c) {
                      // An error for one property is an answer to that call alone; the probe must
                      // go on to the other reply, which says yes.
                      return Welcome(kLittle, c) + ServiceUnknownReply(kLittle, 10, c.isEnabled) +
                             BooleanReply(kLittle, 11, c.screenReaderEnabled, true);
                  }},
                 kWait,
                 true},
        PeerCase{"NoLauncher",
                 {kOk,
                  [](const ClientCalls& c) {
                      return Welcome(kLittle, c) + ServiceUnknownReply(kLittle, 10, c.isEnabled) +
                             ServiceUnknownReply(kLittle, 11, c.screenReaderEnabled);
                  }},
                 kWait,
                 false},
        PeerCase{"TrueOfAnotherType",
                 {kOk,
                  [](const ClientCalls& c) {
                      // A method return (type 2) to the right call, but its variant holds the
                      // string "true" and not a boolean. The other answer is false, so taking the
                      // text for a yes would show.
                      return Welcome(kLittle, c) +
                             kit::test::MessageBytes(
                                 kLittle, {.type = 2,
                                           .serial = 10,
                                           .replySerial = c.isEnabled,
                                           .stringFields = {},
                                           .signature = "s",
                                           .body = kit::test::StringBody(kLittle, "true")}) +
                             BooleanReply(kLittle, 11, c.screenReaderEnabled, false);
                  }},
                 kWait,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

// The answers that would say yes come after what the probe must refuse, so a
// probe that read past it would say yes.
INSTANTIATE_TEST_SUITE_P(
    Hostile, ScriptedPeer,
    ::testing::Values(
        PeerCase{"AcceptsAndNeverAnswers", {}, kSilence, false},
        PeerCase{"SilentAfterAuthentication", {kOk, nullptr}, kSilence, false},
        PeerCase{"SilentAfterHello",
                 {kOk, [](const ClientCalls& c) { return Welcome(kLittle, c); }},
                 kSilence,
                 false},
        PeerCase{"GarbageForAuthentication", {"HELLO THERE\r\n", Yes}, kWait, false},
        PeerCase{
            "RejectsAuthentication", {"REJECTED EXTERNAL DBUS_COOKIE_SHA1\r\n", Yes}, kWait, false},
        PeerCase{"ShortGuid", {"OK 0123\r\n", Yes}, kWait, false},
        PeerCase{"GuidNotHex", {"OK 0123456789abcdef0123456789abcdeg\r\n", Yes}, kWait, false},
        PeerCase{"EndlessAuthenticationLine", {std::string(1 << 20, 'O'), Yes}, kWait, false},
        PeerCase{"HangsUpAfterAuthentication",
                 {kOk, [](const ClientCalls&) { return std::string(); }, true},
                 kWait,
                 false},
        PeerCase{"NotAMessage",
                 {kOk, [](const ClientCalls& c) { return std::string(16, 'x') + Yes(c); }},
                 kWait,
                 false},
        PeerCase{"HugeMessage",
                 {kOk,
                  [](const ClientCalls& c) {
                      // A method return with a body of 1 MiB, all of it sent.
                      return kit::test::MessageBytes(kLittle,
                                                     {.type = 2,
                                                      .serial = 1,
                                                      .replySerial = c.hello,
                                                      .stringFields = {},
                                                      .signature = "ay",
                                                      .body = std::string("\0\0\x10\0", 4) +
                                                              std::string(1 << 20, 'x')}) +
                             Yes(c);
                  }},
                 kWait,
                 false},
        PeerCase{"MessageThatLiesAboutAString",
                 {kOk,
                  [](const ClientCalls& c) {
                      // The message is sound but for one byte, and a complete, valid exchange
                      // follows it. The expected no therefore shows that a malformed message ends
                      // the probe and is not skipped.
                      std::string hello = HelloReply(kLittle, 1, c.hello);
                      // In little-endian order the low byte of the length comes first, so this one
                      // byte makes the string claim at least 127 bytes.
                      hello[28] = '\x7f';  // the sender's length
                      return hello + Yes(c);
                  }},
                 kWait,
                 false},
        PeerCase{"CutMessageThenHangsUp",
                 {kOk,
                  [](const ClientCalls& c) {
                      // The answer would be true, but its first 40 bytes are all that arrive
                      // before the peer hangs up. A message that is not whole must not count.
                      return Welcome(kLittle, c) +
                             BooleanReply(kLittle, 10, c.isEnabled, true).substr(0, 40);
                  },
                  true},
                 kWait,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

struct AddressCase {
    const char* name;
    // The address, given the peer's socket path and its escaped form.
    std::function<std::string(const std::string& path, const std::string& escaped)> address;
    // Whether the peer listens on an abstract name instead of a path in the folder.
    bool abstract;
    // Expected both of the probe's answer and of whether the peer saw a connection.
    bool reachable;
};

void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << c.name;
}

// Escapes every byte, also those that could stand as they are, so that the probe must decode the
// whole path: "/a" becomes "%2f%61".
std::string Escaped(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string escaped;
    // Unsigned, because a plain char may be negative for bytes above 0x7f, and c >> 4 would then
    // index before the start of kHex.
    for (const unsigned char c : text)
        escaped += std::string("%") + kHex[c >> 4] + kHex[c & 0xf];
    return escaped;
}

class PeerAddress : public ::testing::TestWithParam<AddressCase> {
protected:
    kit::test::TempFolder folder_;
};

// A peer that says yes is found only through an address that names it
// usably; names that would reach it when read carelessly do not.
TEST_P(PeerAddress, IsReachedOnlyWhenUsable) {
    // Abstract names lie outside the file system and are shared by the processes of a network
    // namespace, so the temporary folder cannot keep them apart; the process id and the folder's
    // name do.
    const std::string name = GetParam().abstract ? "moravel-test-" + std::to_string(getpid()) +
                                                       "-" + folder_.Path().filename().string()
                                                 : folder_ / "bus";
    // This peer says yes to whoever reaches it, so a no from the probe comes from the address.
    kit::test::FakeBusPeer peer({GetParam().abstract, name}, {kOk, Yes});
    EXPECT_EQ(kit::SessionAsksForAccessibility(GetParam().address(name, Escaped(name)), kWait),
              GetParam().reachable);
    // A no alone could also follow a connection that went wrong; this checks that an unusable
    // address leads to no connection at all.
    EXPECT_EQ(peer.Finish(), GetParam().reachable);
}

// Several of the refused addresses contain the peer's real name, spoiled by one thing: an unknown
// transport, a "%" without its digits, a second location beside the path, or an abstract name
// given as a path. The dir and runtime keys tell a server where to listen and give a client
// nothing to connect to.
INSTANTIATE_TEST_SUITE_P(
    Addresses, PeerAddress,
    ::testing::Values(
        AddressCase{"Path", [](auto& path, auto&) { return "unix:path=" + path + ",guid=0"; },
                    false, true},
        AddressCase{"Escaped", [](auto&, auto& escaped) { return "unix:path=" + escaped; }, false,
                    true},
        AddressCase{"Abstract", [](auto& path, auto&) { return "unix:abstract=" + path; }, true,
                    true},
        AddressCase{"AfterUnusableEntries",
                    [](auto& path, auto&) {
                        // Entries are separated by semicolons and tried from left to right. The
                        // first three cannot lead to the peer, by transport, by a key meant for
                        // listening, and by a missing socket, so the probe must carry on to the
                        // fourth.
                        return "tcp:host=127.0.0.1,port=1;unix:tmpdir=/tmp;unix:path=" + path +
                               "-missing;unix:path=" + path;
                    },
                    false, true},
        AddressCase{"OtherTransport", [](auto& path, auto&) { return "unixexec:path=" + path; },
                    false, false},
        AddressCase{"BadEscape", [](auto& path, auto&) { return "unix:path=" + path + "%"; }, false,
                    false},
        AddressCase{"PathAndAbstract",
                    [](auto& path, auto&) { return "unix:path=" + path + ",abstract=x"; }, false,
                    false},
        AddressCase{"AbstractNameAsPath", [](auto& path, auto&) { return "unix:path=" + path; },
                    true, false},
        AddressCase{"ListeningOnly",
                    [](auto& path, auto&) { return "unix:dir=" + path + ";unix:runtime=yes"; },
                    false, false},
        AddressCase{"Empty", [](auto&, auto&) { return std::string(); }, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
