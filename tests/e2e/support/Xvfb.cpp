#include "Xvfb.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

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

// Waits until a window manager announces itself on the root window
// (_NET_SUPPORTING_WM_CHECK), which openbox does once it manages the screen.
bool WaitForWindowManager(const std::string& name, const Deadline& deadline) {
    ::Display* display = XOpenDisplay(name.c_str());
    if (display == nullptr)
        return false;
    const Window root = DefaultRootWindow(display);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    XSelectInput(display, root, PropertyChangeMask);
    bool found = false;
    for (;;) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                               &after, &data) == Success &&
            data != nullptr) {
            found = count == 1;
            XFree(data);
        }
        if (found)
            break;
        while (XPending(display) == 0 && !deadline.Passed()) {
            pollfd fd = {ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, deadline.RemainingMs());
        }
        if (XPending(display) == 0)
            break;
        XEvent event;
        XNextEvent(display, &event);
    }
    XCloseDisplay(display);
    return found;
}

}  // namespace

std::unique_ptr<Xvfb> Xvfb::Start(std::string* error, const XvfbOptions& options) {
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
    LaunchOptions server;
    server.argv = {"Xvfb",      "-displayfd", std::to_string(childFd),
                   "-screen",   "0",          "1024x768x" + std::to_string(options.depth),
                   "-nolisten", "tcp",        "-noreset"};
    server.stderrPath = xvfb->fLogDir / "xvfb.log";
    server.inherit[pipeFds[1]] = childFd;
    std::string why;
    xvfb->fServer = ChildProcess::Launch(server, &why);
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

    if (options.windowManager) {
        // Its settings and caches stay in the test's folder.
        LaunchOptions manager;
        manager.argv = {"openbox", "--sm-disable"};
        manager.env["DISPLAY"] = xvfb->fName;
        manager.env["HOME"] = xvfb->fLogDir.Path();
        manager.env["XDG_CONFIG_HOME"] = xvfb->fLogDir / "config";
        manager.env["XDG_CACHE_HOME"] = xvfb->fLogDir / "cache";
        manager.env["XDG_DATA_HOME"] = xvfb->fLogDir / "data";
        manager.stderrPath = xvfb->fLogDir / "openbox.log";
        xvfb->fWindowManager = ChildProcess::Launch(manager, &why);
        if (!xvfb->fWindowManager)
            return fail(why + " (Debian package openbox)");
        if (!WaitForWindowManager(xvfb->fName, deadline))
            return fail("openbox did not come up: " + ReadFile(xvfb->fLogDir / "openbox.log"));
    }
    return xvfb;
}

Xvfb::~Xvfb() {
    if (fWindowManager) {
        fWindowManager->Signal(SIGTERM);
        if (!fWindowManager->WaitExit(kStopTimeout))
            fWindowManager->Signal(SIGKILL);
        fWindowManager->WaitExit(kStopTimeout);
    }
    if (fServer) {
        fServer->Signal(SIGTERM);
        if (!fServer->WaitExit(kStopTimeout))
            fServer->Signal(SIGKILL);
        fServer->WaitExit(kStopTimeout);
    }
}

}  // namespace e2e
