// The configuration of a test's own session bus: it listens where it is told
// only, allows every call, and has no service folders, so nothing can be
// started on it.
#ifndef TEST_PRIVATE_BUS_CONFIG_H
#define TEST_PRIVATE_BUS_CONFIG_H

#include <string>

namespace kit::test {

// `listen` is a D-Bus address such as "unix:path=/tmp/x/bus".
inline std::string PrivateBusConfig(const std::string& listen) {
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>" +
           listen +
           "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

}  // namespace kit::test

#endif
