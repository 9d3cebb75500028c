// The kit's own files that a program needs beside it (the platform's
// commands, loadable modules). They live in libexec/moravel-kit beside the
// bin folder that holds the program, in an installed tree (<prefix>/bin and
// <prefix>/libexec/moravel-kit) and in a build tree alike, which is laid out
// the same way. They are found from the running program's own file, never
// from a folder named when it was built: a program built in one folder and
// installed in another runs nothing that is left, or planted, in the first.
#ifndef KIT_SUPPORT_KIT_FILES_H
#define KIT_SUPPORT_KIT_FILES_H

#include <string>

namespace kit {

// <the running program's folder>/../libexec/moravel-kit; the one under the
// install prefix when the program's file cannot be named (no /proc).
const std::string& KitFilesFolder();

}  // namespace kit

#endif
