/*
 * Checks how a D-Bus address string is turned into the Unix sockets a client could connect to.
 * Each case pairs an address with the exact list expected, in order, and one parameterized test
 * runs them all. Entries that are malformed, of another transport or only for listening are
 * expected to give nothing.
 */
#include "accessibility/DBusAddress.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using kit::UnixSocketName;

struct AddressCase {
    // Also the last part of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    std::string address;
    std::vector<UnixSocketName> expected;
};

// Found by GoogleTest through the argument's type; a failure then shows the case's name instead of
// the struct's bytes.
void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << c.name;
}

UnixSocketName Path(const std::string& name) {
    return {false, name};
}
UnixSocketName Abstract(const std::string& name) {
    return {true, name};
}

// The longest name that fits a socket address, with the NUL before or after it.
const std::string kLongest(107, 'x');

class UnixSocketsOf : public ::testing::TestWithParam<AddressCase> {};

TEST_P(UnixSocketsOf, Reads) {
    // The kit:: is needed: the fixture class above has the function's name and would be found
    // first.
    EXPECT_EQ(kit::UnixSocketsOf(GetParam().address), GetParam().expected);
}

// Semicolons part the entries and commas the keys, before escapes are decoded: "%2c" gives a comma
// inside the path instead of ending it. The name with a NUL is built with its length, 3, since a
// plain literal would stop after "a". A bad escape or a key without a value drops its whole entry,
// even beside a good path.
INSTANTIATE_TEST_SUITE_P(
    Addresses, UnixSocketsOf,
    ::testing::Values(
        AddressCase{"Path", "unix:path=/run/user/1000/bus", {Path("/run/user/1000/bus")}},
        AddressCase{"PathWithGuid",
                    "unix:path=/tmp/bus,guid=0123456789abcdef0123456789abcdef",
                    {Path("/tmp/bus")}},
        AddressCase{
            "Abstract", "unix:abstract=/tmp/dbus-Q2xhOd,guid=1", {Abstract("/tmp/dbus-Q2xhOd")}},
        AddressCase{"Escapes", "unix:path=/tmp/a%20b%2cc%3Bd%25", {Path("/tmp/a b,c;d%")}},
        AddressCase{
            "AbstractMayHoldNul", "unix:abstract=a%00b", {Abstract(std::string("a\0b", 3))}},
        AddressCase{"InOrderPastOtherTransports",
                    ";tcp:host=localhost,port=4;unix:abstract=b;;unix:path=/a;",
                    {Abstract("b"), Path("/a")}},
        AddressCase{"LongestNames",
                    "unix:path=" + kLongest + ";unix:abstract=" + kLongest,
                    {Path(kLongest), Abstract(kLongest)}},
        // Left out.
        AddressCase{"Empty", "", {}}, AddressCase{"NoTransport", "path=/a", {}},
        AddressCase{
            "OtherTransports", "tcp:host=localhost,port=4;launchd:env=X;unixexec:path=/a", {}},
        AddressCase{"ListeningOnly", "unix:tmpdir=/tmp;unix:dir=/tmp;unix:runtime=yes", {}},
        AddressCase{"NoSocket", "unix:guid=0123", {}}, AddressCase{"EmptyPath", "unix:path=", {}},
        AddressCase{"PathAndAbstract", "unix:path=/a,abstract=b", {}},
        AddressCase{"TwoPaths", "unix:path=/a,path=/b", {}},
        AddressCase{"KeyWithoutValue", "unix:path=/a,guid", {}},
        AddressCase{"EmptyKey", "unix:path=/a,=b", {}},
        AddressCase{"CutEscape", "unix:path=/a%2", {}},
        AddressCase{"NotHexEscape", "unix:path=/a%zz", {}},
        AddressCase{"BadEscapeInAnotherKey", "unix:path=/a,guid=%g0", {}},
        AddressCase{"NulInPath", "unix:path=/a%00b", {}},
        AddressCase{"PathTooLong", "unix:path=" + kLongest + "x", {}},
        AddressCase{"AbstractTooLong", "unix:abstract=" + kLongest + "x", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
