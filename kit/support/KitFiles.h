// The kit's own files that a program needs beside it (the platform's
// commands, loadable modules): in <prefix>/libexec/moravel-kit beside an
// installed program (<prefix>/bin), else in the build tree.
#ifndef KIT_SUPPORT_KIT_FILES_H
#define KIT_SUPPORT_KIT_FILES_H

#include <string>

namespace kit {

// The folder beside the running program that holds `file`, or empty when the
// program is not installed with it.
std::string InstalledKitFolderWith(const char* file);

}  // namespace kit

#endif
