// The platform's "shutdown" command, as the host kit provides it: it records
// the request in the boot volume and says so, and restarts nothing.
#include <FileAccess.h>

#include "root/AppendWhole.h"
#include "support/OneLine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

// The log of requests, one line each.
const char kLog[] = "/boot/var/log/shutdown-requests";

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

// "<time> restart requested <arguments>", one line whatever the arguments
// hold: they are escaped, so that none can end the record or start another.
std::string Record(int argc, char** argv) {
    std::string record = Timestamp() + " restart requested";
    for (int i = 1; i < argc; i++)
        record += " " + kit::EscapedLine(argv[i]);
    return record + "\n";
}

// Appends `record` to the log, a regular file of one name: a pipe, a device
// or a folder is refused without waiting for a reader, and so is a file with
// other names (a hard link), whose other names may be anywhere. Returns what
// stopped it, for the user, or nothing.
std::string Append(const std::string& record, std::string* logPath) {
    int fd = -1;
    FileStatus status = OpenVolumeFile(kLog, O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY,
                                       0644, &fd, logPath);
    // A folder (EISDIR), or a pipe without a reader or a socket (ENXIO).
    if (status.error == EISDIR || status.error == ENXIO)
        return status.path + ": not a regular file";
    if (!status.Ok())
        return status.Describe();

    std::string problem;
    struct stat info;
    bool leftPart = false;
    int error = 0;
    if (fstat(fd, &info) != 0)
        problem = FileStatus::Failure(errno, *logPath).Describe();
    else if (!S_ISREG(info.st_mode))
        problem = *logPath + ": not a regular file";
    else if (info.st_nlink > 1)
        problem = *logPath + ": has other names too (hard links); it is not written";
    else if ((error = kit::AppendWhole(fd, record, &leftPart)) == EWOULDBLOCK)
        problem = *logPath + ": another process holds it locked; nothing was written";
    else if (error != 0)
        problem = FileStatus::Failure(error, *logPath).Describe() +
                  (leftPart ? " (and part of the record could not be removed)" : "");
    close(fd);
    return problem;
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit a write fails with EFBIG, reported like any
    // other failure, instead of the command being killed half-way.
    signal(SIGXFSZ, SIG_IGN);

    std::string logPath;
    const std::string problem = Append(Record(argc, argv), &logPath);
    if (!problem.empty()) {
        fprintf(stderr, "shutdown: cannot record the restart request: %s\n", problem.c_str());
        return 1;
    }
    fprintf(stderr, "shutdown: a restart was requested (recorded in %s); nothing is restarted.\n",
            logPath.c_str());
    return 0;
}
