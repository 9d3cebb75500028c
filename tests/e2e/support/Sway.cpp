#include "Sway.h"

#include "FolderWatch.h"
#include "InPath.h"
#include "Timeouts.h"

#include <cairo.h>

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <system_error>

namespace e2e {

namespace fs = std::filesystem;

namespace {

// Who runs sway when the tests run as root.
constexpr uid_t kNobody = 65534;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<SwayView> ParseViews(const std::string& text) {
    std::vector<SwayView> views;
    std::stringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');)
            fields.push_back(cell);
        if (fields.size() != 9)
            continue;
        SwayView view;
        view.appId = fields[0];
        view.title = fields[1];
        view.shell = fields[2];
        view.focused = fields[3] == "1";
        view.urgent = fields[4] == "1";
        view.x = std::stoi(fields[5]);
        view.y = std::stoi(fields[6]);
        view.width = std::stoi(fields[7]);
        view.height = std::stoi(fields[8]);
        views.push_back(view);
    }
    return views;
}

}  // namespace

bool Sway::Installed(std::string* missing) {
    return AllInPath({{"sway", "sway"},
                      {"swaymsg", "sway"},
                      {"grim", "grim"},
                      {"wtype", "wtype"},
                      {"python3", "python3"},
                      {"setpriv", "util-linux"}},
                     missing);
}

std::unique_ptr<Sway> Sway::Start(const fs::path& folder, const SwayOptions& options,
                                  std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error != nullptr)
            *error = why;
        return nullptr;
    };
    std::unique_ptr<Sway> sway(new Sway);
    sway->fScale = options.scale;
    sway->fHeight = options.height;
    sway->fFolder = folder / "sway";
    sway->fRuntime = sway->fFolder / "run";
    if (const std::string why = MakeCompositorFolders(sway->fFolder, {"events"}); !why.empty())
        return fail("cannot make sway's folders: " + why);
    {
        std::ofstream config(sway->fFolder / "config");
        // No Xwayland unless asked: a program that fell back to X11 would
        // find no server. Asked, it starts with sway, not with its first
        // client, which would wait for it.
        config << (options.xwayland ? "xwayland force\n" : "xwayland disable\n")
               << "output HEADLESS-1 resolution " << options.width << "x" << options.height;
        if (options.refreshHz > 0)
            config << "@" << options.refreshHz << "Hz";
        config << " scale " << options.scale
               << "\n"
               // The keyboard stays with the window clicked, wherever the
               // pointer goes then.
               << "focus_follows_mouse no\n"
               << "focus_on_window_activation focus\n";
    }
    const bool root = geteuid() == 0;
    if (root) {
        // sway refuses root: it runs as nobody, who must reach its folder.
        fs::permissions(folder, fs::perms::others_exec, fs::perm_options::add);
        for (const auto& entry : fs::recursive_directory_iterator(sway->fFolder))
            (void)lchown(entry.path().c_str(), kNobody, kNobody);
        (void)chown(sway->fFolder.c_str(), kNobody, kNobody);
    }

    LaunchOptions launch;
    if (root)
        launch.argv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    launch.argv.insert(launch.argv.end(), {"sway", "-c", sway->fFolder / "config"});
    launch.env = {{"HOME", sway->fFolder.string()}, {"XDG_RUNTIME_DIR", sway->fRuntime},
                  {"WLR_BACKENDS", "headless"},     {"WLR_LIBINPUT_NO_DEVICES", "1"},
                  {"WLR_RENDERER", "pixman"},       {"WAYLAND_DISPLAY", std::nullopt},
                  {"WAYLAND_SOCKET", std::nullopt}, {"DISPLAY", std::nullopt},
                  {"SWAYSOCK", std::nullopt}};
    launch.stderrPath = sway->fFolder / "sway.log";
    sway->fProcess = ChildProcess::Launch(launch, error);
    if (!sway->fProcess)
        return nullptr;

    // sway 1.7 cannot be told its socket's name: it takes the first free
    // one, in its own runtime folder, where no other is.
    FolderWatch runtime(sway->fRuntime);
    const Deadline deadline(kit::test::kWait);
    const bool up = runtime.Valid() &&
                    runtime.WaitUntil(
                        [&] {
                            for (const auto& entry : fs::directory_iterator(sway->fRuntime)) {
                                const std::string name = entry.path().filename();
                                if (entry.is_socket() && name.rfind("wayland-", 0) == 0)
                                    sway->fSocket = entry.path();
                                if (entry.is_socket() && name.rfind("sway-ipc.", 0) == 0)
                                    sway->fIpc = entry.path();
                            }
                            return (!sway->fSocket.empty() && !sway->fIpc.empty()) ||
                                   sway->fProcess->WaitExit(milliseconds(0));
                        },
                        deadline);
    if (!up || sway->fSocket.empty() || sway->fIpc.empty())
        return fail("sway did not start: " + ReadFile(sway->fFolder / "sway.log"));

    // Window and device events, followed for the waits below. They come
    // once the subscription holds, which sway says with a first tick. Its
    // socket may be there a moment before it listens: a subscriber that
    // found none, and said so in the watched folder, is started again. A
    // tick of the test's own is sent while none has come, its answer in the
    // watched folder, so that a subscription that holds is seen even when its
    // first tick was not (once in a few hundred starts, under load).
    LaunchOptions follow;
    follow.argv = {"swaymsg", "-m", "-t", "subscribe", "[\"window\", \"input\", \"tick\"]"};
    follow.env = sway->ClientEnv();
    follow.stdoutPath = sway->fFolder / "events" / "log";
    follow.stderrPath = sway->fFolder / "events" / "errors";
    FolderWatch events(sway->fFolder / "events");
    if (!events.Valid() || !events.WaitUntil(
                               [&] {
                                   const std::string log = ReadFile(follow.stdoutPath);
                                   if (log.find("\"first\": true") != std::string::npos ||
                                       log.find("\"payload\": \"subscribed\"") != std::string::npos)
                                       return true;
                                   if (!sway->fEvents || sway->fEvents->WaitExit(milliseconds(0)))
                                       sway->fEvents = ChildProcess::Launch(follow, error);
                                   sway->Run({"swaymsg", "-t", "send_tick", "subscribed"},
                                             sway->fFolder / "events" / "tick-sent");
                                   return false;
                               },
                               deadline))
        return fail("sway's events could not be followed: " +
                    ReadFile(sway->fFolder / "events" / "errors") + " events: " +
                    ReadFile(follow.stdoutPath) + " sway: " + ReadFile(sway->fFolder / "sway.log"));
    // The headless seat has no keyboard: a program gets one, and the keyboard
    // focus, only while one exists. A keyboard that types nothing for the
    // whole test keeps it, so that each run of wtype's own keyboard is not the
    // seat's first, which a program may see only after its first key.
    LaunchOptions keyboard;
    keyboard.argv = {"wtype", "-s", "3600000", "-k", "F24"};
    keyboard.env = sway->ClientEnv();
    sway->fKeyboard = ChildProcess::Launch(keyboard, error);
    if (!sway->fKeyboard)
        return nullptr;
    const fs::path inputs = sway->fFolder / "inputs";
    const bool typing =
        events.Valid() &&
        events.WaitUntil(
            [&] {
                sway->Run({"swaymsg", "-t", "get_inputs"}, inputs);
                return ReadFile(inputs).find("\"type\": \"keyboard\"") != std::string::npos;
            },
            deadline);
    if (!typing)
        return fail("sway's seat got no keyboard");
    // Nor a pointer: a virtual one, held for the whole test, gives it one,
    // which sway's own cursor commands then move and click. sway tells no
    // event of it: the client says when sway has made it.
    LaunchOptions pointer;
    pointer.argv = {SEAT_POINTER_PROGRAM};
    pointer.env = sway->ClientEnv();
    pointer.stdoutPath = sway->fFolder / "events" / "pointer";
    pointer.stderrPath = sway->fFolder / "pointer.log";
    sway->fPointer = ChildProcess::Launch(pointer, error);
    if (!sway->fPointer)
        return nullptr;
    const bool pointing =
        events.WaitUntil(
            [&] {
                sway->Run({"swaymsg", "-t", "get_inputs"}, inputs);
                return ReadFile(inputs).find("\"type\": \"pointer\"") != std::string::npos ||
                       sway->fPointer->WaitExit(milliseconds(0));
            },
            deadline) &&
        !sway->fPointer->HasExited();
    if (!pointing)
        return fail("sway's seat got no pointer: " + ReadFile(sway->fFolder / "pointer.log"));
    if (options.xwayland && !sway->StartXwayland(error))
        return nullptr;
    return sway;
}

bool Sway::StartXwayland(std::string* error) {
    std::string missing;
    if (!AllInPath({{"Xwayland", "xwayland"}, {"xhost", "x11-xserver-utils"}}, &missing)) {
        if (error != nullptr)
            *error = "missing: " + missing;
        return false;
    }
    // Its Xwayland admits only sway's own user, who lets this one in; the
    // display's name is in sway's environment, which its commands run in
    // (unquoted: it has no spaces, and sway would take the quotes away).
    const passwd* user = getpwuid(geteuid());
    const fs::path display = fFolder / "xwayland";
    const std::string command =
        "exec xhost +si:localuser:" + std::string(user != nullptr ? user->pw_name : "root") +
        " >/dev/null && printf %s $DISPLAY > " + (fFolder / "xwayland.new").string() + " && mv " +
        (fFolder / "xwayland.new").string() + " " + display.string();
    FolderWatch folder(fFolder);
    if (!folder.Valid() || !Command(command) ||
        !folder.WaitUntil([&] { return fs::exists(display); }, Deadline(kit::test::kWait))) {
        if (error != nullptr)
            *error = "sway's Xwayland did not start: " + ReadFile(fFolder / "sway.log");
        return false;
    }
    fXwayland = ReadFile(display);
    return !fXwayland.empty();
}

Sway::~Sway() {
    for (auto* child : {&fPointer, &fKeyboard, &fEvents, &fProcess}) {
        if (*child)
            (*child)->Terminate(kit::test::kWait / 4);
    }
}

std::map<std::string, std::optional<std::string>> Sway::ClientEnv() const {
    return {{"WAYLAND_DISPLAY", fs::path(fSocket).filename().string()},
            {"XDG_RUNTIME_DIR", fRuntime},
            {"SWAYSOCK", fIpc},
            {"WAYLAND_SOCKET", std::nullopt},
            {"DISPLAY", std::nullopt},
            {"KIT_DISPLAY_BACKEND", std::nullopt}};
}

int Sway::Run(const std::vector<std::string>& argv, const std::string& stdoutPath) {
    LaunchOptions options;
    options.argv = argv;
    options.env = ClientEnv();
    options.stdoutPath = stdoutPath;
    options.stderrPath = fFolder / "tools.log";
    return RunProgram(options, kit::test::kWait);
}

std::vector<SwayView> Sway::Views() {
    const fs::path out = fFolder / "views";
    if (Run({"sh", "-c", "swaymsg -t get_tree | python3 \"$0\"", SWAY_VIEWS_SCRIPT}, out) != 0)
        return {};
    return ParseViews(ReadFile(out));
}

std::optional<std::vector<SwayView>> Sway::WaitForViews(
    const std::function<bool(const std::vector<SwayView>&)>& condition, const Deadline& deadline) {
    FolderWatch events(fFolder / "events");
    std::vector<SwayView> views;
    if (!events.Valid() || !events.WaitUntil(
                               [&] {
                                   views = Views();
                                   return condition(views);
                               },
                               deadline))
        return std::nullopt;
    return views;
}

bool Sway::Command(const std::string& command) {
    return Run({"swaymsg", command}, "/dev/null") == 0;
}

bool Sway::Type(const std::vector<std::string>& keys) {
    std::vector<std::string> argv = {"wtype"};
    for (const std::string& key : keys)
        argv.insert(argv.end(), {"-k", key});
    return Run(argv, "/dev/null") == 0;
}

bool Sway::Click(int x, int y, bool park) {
    auto place = [](int x, int y) {
        return "seat - cursor set " + std::to_string(x) + " " + std::to_string(y);
    };
    // Parked in the screen's far corner, away from the windows.
    const int corner = static_cast<int>(fHeight / fScale) - 1;
    return Command(place(x, y)) && Command("seat - cursor press button1") &&
           Command("seat - cursor release button1") && (!park || Command(place(corner, corner)));
}

Surface Sway::Screenshot() {
    const fs::path out = fFolder / "screen.png";
    std::error_code ignored;
    fs::remove(out, ignored);
    // Not compressed: each look is made and read again at once.
    if (Run({"grim", "-l", "0", out}, "/dev/null") != 0)
        return nullptr;
    Surface picture(cairo_image_surface_create_from_png(out.c_str()));
    if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return picture;
}

Surface Sway::ScreenshotWhen(const std::function<bool(cairo_surface_t*)>& condition,
                             const Deadline& deadline) {
    while (!deadline.Passed()) {
        Surface picture = Screenshot();
        if (picture && condition(picture.get()))
            return picture;
    }
    return nullptr;
}

void Sway::Kill() {
    fProcess->Signal(SIGKILL);
    fProcess->WaitExit(kit::test::kWait);
}

}  // namespace e2e
