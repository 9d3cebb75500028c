/*
 * Words a file operation's outcome, taking the reason from strerror.
 */
#include "FileStatus.h"

#include <cstring>

std::string FileStatus::Describe() const {
    if (Ok())
        return path.empty() ? "done" : path + ": done";
    return path + ": " + strerror(error);
}
