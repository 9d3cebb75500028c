#include "Xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace e2e {

namespace {

const milliseconds kStartTimeout(20000);
const milliseconds kStopTimeout(10000);

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::unique_ptr<Xvfb> Xvfb::Start(std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<Xvfb> {
        if (error != nullptr)
            *error = why;
        return nullptr;
    };
    std::unique_ptr<Xvfb> xvfb(new Xvfb);

    // The server writes its display number and a line feed to this pipe once
    // it accepts connections.
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return fail(std::string("pipe: ") + strerror(errno));
    const int childFd = 3;
    LaunchOptions options;
    options.argv = {"Xvfb",      "-displayfd", std::to_string(childFd),
                    "-screen",   "0",          "1024x768x24",
                    "-nolisten", "tcp",        "-noreset"};
    options.stderrPath = xvfb->fLogDir / "xvfb.log";
    options.inherit[pipeFds[1]] = childFd;
    std::string why;
    xvfb->fServer = ChildProcess::Launch(options, &why);
    close(pipeFds[1]);
    if (!xvfb->fServer) {
        close(pipeFds[0]);
        return fail(why + " (Debian package xvfb)");
    }

    std::string number;
    Deadline deadline(kStartTimeout);
    bool done = false;
    while (!done) {
        pollfd fd = {pipeFds[0], POLLIN, 0};
        const int ready = poll(&fd, 1, deadline.RemainingMs());
        if (ready == 0)
            break;
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        char c;
        const ssize_t got = read(pipeFds[0], &c, 1);
        if (got <= 0 || c == '\n')
            done = got > 0;
        else
            number += c;
        if (got <= 0)
            break;
    }
    close(pipeFds[0]);
    if (!done || number.empty()) {
        return fail("Xvfb did not come up: " + ReadFile(xvfb->fLogDir / "xvfb.log"));
    }
    xvfb->fName = ":" + number;
    return xvfb;
}

Xvfb::~Xvfb() {
    if (fServer) {
        fServer->Signal(SIGTERM);
        if (!fServer->WaitExit(kStopTimeout))
            fServer->Signal(SIGKILL);
        fServer->WaitExit(kStopTimeout);
    }
}

}  // namespace e2e
