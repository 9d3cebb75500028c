// The platform's "shutdown" command, as the host kit provides it: it records
// the request in the boot volume and says so, and restarts nothing.
#include <FileAccess.h>

#include "root/WriteAll.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// The log of requests is /boot/var/log/shutdown-requests.
const char kLogFolder[] = "/boot/var/log";
const char kLogName[] = "shutdown-requests";

std::string Timestamp() {
    auto now = std::chrono::system_clock::now();
    time_t seconds = std::chrono::system_clock::to_time_t(now);
    long millis = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000);
    struct tm utc;
    gmtime_r(&seconds, &utc);
    char text[64];
    snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", utc.tm_year + 1900,
             utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return text;
}

// Appends `line` to the log `name` in `folder`. The log must be a regular
// file: a link is not followed, and a pipe or a device is refused without
// waiting for a reader. Returns 0, or an errno value with *notRegular set
// when something else than a regular file is in the way.
int AppendToLog(const FolderDescriptor& folder, const char* name, const std::string& line,
                bool* notRegular) {
    *notRegular = false;
    int fd = openat(folder.Fd(), name,
                    O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        int error = errno;
        // A link (ELOOP) or a pipe without a reader (ENXIO), or anything else
        // that open refused for not being a file.
        struct stat info;
        *notRegular =
            fstatat(folder.Fd(), name, &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(info.st_mode);
        return error;
    }
    struct stat info;
    int error = fstat(fd, &info) != 0 ? errno : 0;
    if (error == 0 && !S_ISREG(info.st_mode)) {
        *notRegular = true;
        error = EINVAL;
    }
    if (error == 0)
        error = kit::WriteAll(fd, line.data(), line.size());
    if (error == 0 && fsync(fd) != 0)
        error = errno;
    if (close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

}  // namespace

int main(int argc, char** argv) {
    std::string line = Timestamp() + " restart requested";
    for (int i = 1; i < argc; i++)
        line += std::string(" ") + argv[i];
    line += "\n";

    FolderDescriptor folder;
    FileStatus status = OpenVolumeFolder(kLogFolder, &folder);
    bool notRegular = false;
    if (status.Ok()) {
        int error = AppendToLog(folder, kLogName, line, &notRegular);
        status = error == 0 ? FileStatus::Success()
                            : FileStatus::Failure(error, folder.PathOf(kLogName));
    }
    if (!status.Ok()) {
        std::string reason = notRegular ? status.path + ": not a regular file" : status.Describe();
        fprintf(stderr, "shutdown: cannot record the restart request: %s\n", reason.c_str());
        return 1;
    }
    fprintf(stderr, "shutdown: a restart was requested (recorded in %s); nothing is restarted.\n",
            folder.PathOf(kLogName).c_str());
    return 0;
}
