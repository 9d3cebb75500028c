/*
 * Cuts the bytes arriving on a pipe into lines, keeping what follows a line feed in fBuffer for
 * the next call.
 */
#include "LineReader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace e2e {

LineReader::~LineReader() {
    close(fFd);
}

std::optional<std::string> LineReader::Next(const Deadline& deadline) {
    for (;;) {
        // Looks in the buffer before polling, since one read may bring several lines: after
        // "a\nb\nc", two calls return without reading and "c" waits for its line feed.
        const size_t end = fBuffer.find('\n');
        if (end != std::string::npos) {
            std::string line = fBuffer.substr(0, end);
            fBuffer.erase(0, end + 1);
            return line;
        }
        pollfd ready = {fFd, POLLIN, 0};
        const int count = poll(&ready, 1, deadline.RemainingMs());
        if (count == 0)
            return std::nullopt;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        char chunk[4096];
        const ssize_t got = read(fFd, chunk, sizeof(chunk));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return std::nullopt;
        fBuffer.append(chunk, static_cast<size_t>(got));
    }
}

}  // namespace e2e
