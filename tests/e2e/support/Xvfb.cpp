#include "Xvfb.h"

#include "XClient.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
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

// Whether an X server listens as display `number`: its socket file, its lock
// file or its abstract socket.
bool DisplayTaken(int number) {
    const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
    if (access(name.c_str(), F_OK) == 0 ||
        access(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), F_OK) == 0)
        return true;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    memcpy(address.sun_path + 1, name.data(), name.size());
    const socklen_t length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    const bool listening = connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    close(fd);
    return listening;
}

int FirstFreeDisplay(int from) {
    int number = from;
    while (number < from + 1000 && DisplayTaken(number))
        number++;
    return number;
}

// The display number the server writes to `fd` once it is ready; empty when
// it ended or did not come up in time.
std::string ReadDisplayNumber(int fd, const Deadline& deadline) {
    std::string number;
    for (;;) {
        pollfd ready = {fd, POLLIN, 0};
        const int count = poll(&ready, 1, deadline.RemainingMs());
        if (count == 0)
            return "";
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return "";
        }
        char c;
        if (read(fd, &c, 1) <= 0)
            return "";
        if (c == '\n')
            return number;
        number += c;
    }
}

// Waits until a window manager manages the screen: one of EWMH announces
// itself on the root window (_NET_SUPPORTING_WM_CHECK), any other has taken
// the root's redirection; then it answers a request, which openbox does only
// once its start-up is over and it manages every new window.
// Whether a window manager of ICCCM alone manages windows by now: a probe
// window mapped gets its WM_STATE. A manager that takes the root's requests
// before its loop runs may drop the first (twm discards what came while it
// started), so each try is a new window, given a little time.
bool ManagesWindows(XClient& client, const Deadline& deadline) {
    const milliseconds kTry(250);
    ::Display* x = client.Raw();
    while (!deadline.Passed()) {
        const Window probe = XCreateSimpleWindow(x, client.Root(), 0, 0, 1, 1, 0, 0, 0);
        XSizeHints place = {};
        place.flags = USPosition;  // where it is: no placing by hand
        XSetWMNormalHints(x, probe, &place);
        XMapWindow(x, probe);
        XSync(x, False);
        const bool managed = client.WaitUntil(
            [&] { return client.HasProperty(probe, client.InternAtom("WM_STATE")); },
            std::min(kTry, milliseconds(deadline.RemainingMs())));
        XDestroyWindow(x, probe);
        XSync(x, False);
        if (managed)
            return true;
    }
    return false;
}

bool WaitForWindowManager(const std::string& name, bool ewmh, const Deadline& deadline) {
    std::unique_ptr<XClient> client = XClient::Connect(name);
    if (!client)
        return false;
    const milliseconds left(deadline.RemainingMs());
    const bool redirected = client->WaitUntil(
        [&] {
            if (ewmh)
                return !client->Property32(client->Root(), "_NET_SUPPORTING_WM_CHECK").empty();
            XWindowAttributes root;
            return XGetWindowAttributes(client->Raw(), client->Root(), &root) != 0 &&
                   (root.all_event_masks & SubstructureRedirectMask) != 0;
        },
        left);
    if (!redirected)
        return false;
    return ewmh ? client->SyncWithWindowManager(milliseconds(deadline.RemainingMs()))
                : ManagesWindows(*client, deadline);
}

}  // namespace

std::unique_ptr<Xvfb> Xvfb::Start(std::string* error, const XvfbOptions& options) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<Xvfb> {
        if (error != nullptr)
            *error = why;
        return nullptr;
    };
    std::unique_ptr<Xvfb> xvfb(new Xvfb);

    // The server is given a display number that no other server uses, on
    // the file system or in the abstract socket namespace (which other
    // containers on this host may share, and which clients try first). It
    // writes the number and a line feed to a pipe once it accepts
    // connections; when another server took the number meanwhile, it fails
    // and the next free one is tried.
    std::string number;
    int candidate = FirstFreeDisplay(20 + getpid() % 400);
    for (int attempt = 0; attempt < 5 && number.empty(); attempt++) {
        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0)
            return fail(std::string("pipe: ") + strerror(errno));
        const int childFd = 3;
        LaunchOptions server;
        server.argv = {"Xvfb",
                       ":" + std::to_string(candidate),
                       "-displayfd",
                       std::to_string(childFd),
                       "-screen",
                       "0",
                       std::to_string(options.width) + "x" + std::to_string(options.height) + "x" +
                           std::to_string(options.depth),
                       "-nolisten",
                       "tcp",
                       "-noreset"};
        if (options.secondScreen) {
            server.argv.insert(server.argv.end(),
                               {"-screen", "1", "800x600x" + std::to_string(options.depth)});
        }
        server.stderrPath = xvfb->fLogDir / "xvfb.log";
        server.inherit[pipeFds[1]] = childFd;
        std::string why;
        xvfb->fServer = ChildProcess::Launch(server, &why);
        close(pipeFds[1]);
        if (!xvfb->fServer) {
            close(pipeFds[0]);
            return fail(why + " (Debian package xvfb)");
        }
        number = ReadDisplayNumber(pipeFds[0], Deadline(kStartTimeout));
        close(pipeFds[0]);
        if (number.empty()) {
            xvfb->fServer->Signal(SIGKILL);
            xvfb->fServer->WaitExit(kStopTimeout);
            xvfb->fServer.reset();
            candidate = FirstFreeDisplay(candidate + 1);
        }
    }
    if (number.empty())
        return fail("Xvfb did not come up: " + ReadFile(xvfb->fLogDir / "xvfb.log"));
    xvfb->fName = ":" + number;

    if (options.windowManager != WindowManager::Absent) {
        // Its settings and caches stay in the test's folder.
        const bool openbox = options.windowManager == WindowManager::Openbox;
        const std::string name = openbox ? "openbox" : "twm";
        LaunchOptions manager;
        if (openbox) {
            manager.argv = {"openbox", "--sm-disable"};
        } else {
            // Windows placed where their programs ask, rather than by the
            // user with the mouse.
            const std::string settings = xvfb->fLogDir / "twmrc";
            std::ofstream(settings) << "UsePPosition \"on\"\nRandomPlacement\n";
            manager.argv = {"twm", "-f", settings};
        }
        manager.env["DISPLAY"] = xvfb->fName;
        manager.env["HOME"] = xvfb->fLogDir.Path();
        manager.env["XDG_CONFIG_HOME"] = xvfb->fLogDir / "config";
        manager.env["XDG_CACHE_HOME"] = xvfb->fLogDir / "cache";
        manager.env["XDG_DATA_HOME"] = xvfb->fLogDir / "data";
        manager.stderrPath = xvfb->fLogDir / (name + ".log");
        std::string why;
        xvfb->fWindowManager = ChildProcess::Launch(manager, &why);
        if (!xvfb->fWindowManager)
            return fail(why + " (Debian package " + name + ")");
        if (!WaitForWindowManager(xvfb->fName, openbox, Deadline(kStartTimeout)))
            return fail(name + " did not come up: " + ReadFile(xvfb->fLogDir / (name + ".log")));
    }
    return xvfb;
}

Xvfb::~Xvfb() {
    if (fWindowManager)
        fWindowManager->Terminate(kStopTimeout);
    if (fServer)
        fServer->Terminate(kStopTimeout);
}

}  // namespace e2e
