// The folder that the running program is installed in: the parent of the bin
// folder that holds it (/usr for /usr/bin/program). The program's and the
// kit's files lie beneath it, in an installed tree and in a build tree alike,
// which is laid out the same way. It is found from the running program's own
// file, never from a folder named when it was built: a program built in one
// folder and installed in another uses nothing that is left, or planted, in
// the first.
#ifndef KIT_SUPPORT_INSTALL_PREFIX_H
#define KIT_SUPPORT_INSTALL_PREFIX_H

#include <string>

namespace kit {

// The prefix, ending in '/'; the install prefix the kit was built for when
// the program's file cannot be named (no /proc).
const std::string& InstallPrefix();

}  // namespace kit

#endif
