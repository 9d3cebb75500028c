// The lines a child process writes to a pipe, each read with a bound.
#ifndef E2E_LINE_READER_H
#define E2E_LINE_READER_H

#include "Deadline.h"

#include <optional>
#include <string>

namespace e2e {

class LineReader {
public:
    // Takes over `fd`, the pipe's read end.
    explicit LineReader(int fd) : fFd(fd) {}
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The next line, without its line feed; nothing when the writer closed
    // the pipe or no whole line came before the deadline.
    std::optional<std::string> Next(const Deadline& deadline);

private:
    int fFd;
    std::string fBuffer;
};

}  // namespace e2e

#endif
