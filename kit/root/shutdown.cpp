// The platform's "shutdown" command, as the host kit provides it: it records
// the request in the boot volume and says so, and restarts nothing.
#include "root/BootVolume.h"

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

const char kRequestLog[] = "/boot/var/log/shutdown-requests";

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

int MakeFolders(const std::string& folder) {
    for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        std::string prefix = folder.substr(0, end);
        if (mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST)
            return errno;
        if (end == std::string::npos)
            return 0;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string log;
    int error = kit::MapPlatformPath(kRequestLog, &log);
    if (error == 0)
        error = MakeFolders(log.substr(0, log.find_last_of('/')));

    std::string line = Timestamp() + " restart requested";
    for (int i = 1; i < argc; i++)
        line += std::string(" ") + argv[i];
    line += "\n";

    if (error == 0) {
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) {
            error = errno;
        } else {
            if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
                error = errno != 0 ? errno : EIO;
            if (fsync(fd) != 0 && error == 0)
                error = errno;
            if (close(fd) != 0 && error == 0)
                error = errno;
        }
    }
    if (error != 0) {
        fprintf(stderr, "shutdown: cannot record the restart request in %s: %s\n",
                log.empty() ? kRequestLog : log.c_str(), strerror(error));
        return 1;
    }
    fprintf(stderr, "shutdown: a restart was requested (recorded in %s); nothing is restarted.\n",
            log.c_str());
    return 0;
}
