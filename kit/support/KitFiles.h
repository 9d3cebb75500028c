// The kit's own files that a program needs beside it (the platform's
// commands, loadable modules). They live in KIT_FILES_FOLDER, which the
// program's build names (libexec/<program>-kit), under the program's install
// prefix (support/InstallPrefix.h): <prefix>/bin holds the program,
// <prefix>/KIT_FILES_FOLDER the kit's files, in an installed tree and in a
// build tree alike.
#ifndef KIT_SUPPORT_KIT_FILES_H
#define KIT_SUPPORT_KIT_FILES_H

#include <string>

namespace kit {

// <the running program's folder>/../KIT_FILES_FOLDER; the one under the
// install prefix when the program's file cannot be named (no /proc).
const std::string& KitFilesFolder();

}  // namespace kit

#endif
