// Moravel's benchmark on one private Xvfb: Moravel against a minimal Xlib
// program, xmessage and zenity --list showing the twelve modes (time to the
// first painted frame, peak memory, CPU while idle), and Moravel's save round
// trip against a shell one-liner. With --packaged, the Debian package's
// Moravel, linked against the shared libraries, stands beside the statically
// linked one. With --accessibility, Moravel also runs on a private session
// whose accessibility bus is switched on as a screen reader does, and on one
// where it is off. With --keys N, only how long a key takes to show in
// Moravel: N presses of Down in its list on a session without a screen
// reader, and as many with a screen reader's key listener. With --wayland,
// only Moravel on a private sway, native against the minimal Wayland program
// and through Xwayland (WaylandBench.h), its output refreshed at --refresh
// HZ (1000 unless said). Run it through bench/run-all.
#include "AccessibilityBus.h"
#include "AtspiProbe.h"
#include "KeyLatency.h"
#include "ProcessStats.h"
#include "ProgramProbe.h"
#include "Report.h"
#include "SaveRoundTrip.h"
#include "WaylandBench.h"

#include "FakeInput.h"
#include "TempFolder.h"
#include "XClient.h"
#include "Xvfb.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* const kModes[] = {
    "640   x  400 x 8", "640   x  400 x 16", "640   x  480 x 8", "640   x  480 x 16",
    "800   x  600 x 8", "800   x  600 x 16", "1024 x  768 x 8",  "1024 x  768 x 16",
    "1280 x 1024 x 8",  "1280 x 1024 x 16",  "1600 x 1200 x 8",  "1600 x 1200 x 16",
};

const char kPackagedName[] = "Moravel, Debian package (shared libraries)";
const char kAskingName[] = "Moravel, the session asks for accessibility";
const char kNotAskingName[] = "Moravel, a session bus that does not ask";

int Usage() {
    fprintf(stderr,
            "usage: moravel_bench [--runs N] [--idle SECONDS] [--frames-only] [--depth BITS] "
            "[--scale N] [--packaged MORAVEL] [--accessibility] [--keys N] "
            "[--wayland MINIMAL_WAYLAND_WINDOW [--refresh HZ]] MORAVEL MINIMAL_XLIB_WINDOW\n");
    return 2;
}

// The environment of a program on `bus`: its session, and accessibility as
// the session says (not switched off as for the other programs).
std::map<std::string, std::optional<std::string>> OnSession(const e2e::AccessibilityBus& bus,
                                                            int scale) {
    std::map<std::string, std::optional<std::string>> env = bus.Environment();
    env["GDK_SCALE"] = std::to_string(scale);
    env["NO_AT_BRIDGE"] = std::nullopt;
    return env;
}

// The programs in the report's order: Moravel, the packaged Moravel if there
// is one, Moravel on the two sessions if there are, the minimal Xlib program,
// then the others. Moravel at the desktop's scale; the floor as it is.
std::vector<bench::Program> Programs(const std::string& moravel, const std::string& packaged,
                                     const std::string& minimal, bool framesOnly, int scale,
                                     const e2e::AccessibilityBus* asking,
                                     const e2e::AccessibilityBus* notAsking) {
    std::string text = "Moravel";
    for (const char* mode : kModes)
        text += std::string("\n") + mode;
    const std::map<std::string, std::optional<std::string>> scaled = {
        {"GDK_SCALE", std::to_string(scale)}};
    std::vector<bench::Program> programs = {{"Moravel", {moravel}, scaled}};
    if (!packaged.empty())
        programs.push_back({kPackagedName, {packaged}, scaled});
    if (asking != nullptr)
        programs.push_back({kAskingName, {moravel}, OnSession(*asking, scale)});
    if (notAsking != nullptr)
        programs.push_back({kNotAskingName, {moravel}, OnSession(*notAsking, scale)});
    programs.push_back({"minimal Xlib", {minimal}});
    if (framesOnly)
        return programs;
    programs.push_back({"xmessage", {"xmessage", "-buttons", "Save,Save & Reboot,Cancel", text}});
    bench::Program zenity = {"zenity --list",
                             {"zenity", "--list", "--title=Moravel", "--column=Mode"}};
    for (const char* mode : kModes)
        zenity.argv.push_back(mode);
    programs.push_back(zenity);
    return programs;
}

// Key latency, without and with a screen reader's key listener: `runs`
// launches of each program on each session, `presses` keys in each launch.
int KeyLatencyReport(e2e::XClient& client, const std::string& display, const std::string& moravel,
                     int runs, int presses) {
    std::string error;
    std::unique_ptr<e2e::AccessibilityBus> asking = e2e::AccessibilityBus::Start(true, &error);
    std::unique_ptr<e2e::AccessibilityBus> notAsking;
    if (asking)
        notAsking = e2e::AccessibilityBus::Start(false, &error);
    if (!notAsking) {
        fprintf(stderr, "moravel_bench: %s\n", error.c_str());
        return 1;
    }
    kit::test::TempFolder home;
    e2e::AtspiProbe probe(ATSPI_PROBE_SCRIPT, asking->Environment(), home.Path().string());
    std::vector<std::string> zenity = {"zenity", "--list", "--title=Moravel", "--column=Mode"};
    for (const char* mode : kModes)
        zenity.push_back(mode);
    const struct {
        bench::ListProgram program;
        std::string app;  // its name on the accessibility bus
    } programs[] = {{{"Moravel", {moravel}, 1, {}}, "Moravel"},
                    {{"zenity --list", zenity, 0, {}}, "zenity"}};
    printf(
        "Key to screen (Down pressed in the focused list to the next row shown), median of "
        "%d presses in each of %d launches, in ms:\n",
        presses, runs);
    printf("  %-16s %18s %32s\n", "", "no screen reader", "a screen reader's key listener");
    for (const auto& [program, app] : programs) {
        std::vector<double> without, with;
        for (int round = 0; round < runs; round++) {
            fprintf(stderr, "\r%s: round %d of %d", program.name.c_str(), round + 1, runs);
            bench::ListProgram plain = program;
            plain.env = OnSession(*notAsking, 1);
            if (!bench::KeyLatency(client, display, home, plain, presses, nullptr, &without))
                return 1;
            // A screen reader's listener, which sees each key before the
            // window does and keeps none.
            std::unique_ptr<e2e::AtspiProbe::Events> keys;
            auto listen = [&, app = app] {
                keys = probe.ListenToKeys(app, 0, e2e::milliseconds(30000), &error);
                if (!keys)
                    fprintf(stderr, "moravel_bench: no key listener: %s\n", error.c_str());
                return keys != nullptr;
            };
            bench::ListProgram read = program;
            read.env = OnSession(*asking, 1);
            if (!bench::KeyLatency(client, display, home, read, presses, listen, &with))
                return 1;
        }
        fprintf(stderr, "\n");
        printf("  %-16s %18.2f %32.2f\n", program.name.c_str(), bench::Median(without),
               bench::Median(with));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    double idleSeconds = 10;
    bool framesOnly = false;
    bool accessibility = false;
    int keyPresses = 0;
    std::string packaged;
    std::string minimalWayland;
    int refreshHz = 1000;
    e2e::XvfbOptions screen;
    int scale = 1;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = atoi(argv[++i]);
        else if (strcmp(argv[i], "--idle") == 0 && i + 1 < argc)
            idleSeconds = atof(argv[++i]);
        else if (strcmp(argv[i], "--frames-only") == 0)
            framesOnly = true;
        else if (strcmp(argv[i], "--accessibility") == 0)
            accessibility = true;
        else if (strcmp(argv[i], "--keys") == 0 && i + 1 < argc)
            keyPresses = atoi(argv[++i]);
        else if (strcmp(argv[i], "--packaged") == 0 && i + 1 < argc)
            packaged = argv[++i];
        else if (strcmp(argv[i], "--wayland") == 0 && i + 1 < argc)
            minimalWayland = argv[++i];
        else if (strcmp(argv[i], "--refresh") == 0 && i + 1 < argc)
            refreshHz = atoi(argv[++i]);
        else if (strcmp(argv[i], "--depth") == 0 && i + 1 < argc)
            screen.depth = atoi(argv[++i]);
        else if (strcmp(argv[i], "--scale") == 0 && i + 1 < argc)
            scale = atoi(argv[++i]);
        else if (argv[i][0] == '-')
            return Usage();
        else
            paths.push_back(argv[i]);
    }
    if (paths.size() != 2 || runs < 1 || idleSeconds <= 0 || scale < 1 || keyPresses < 0 ||
        keyPresses > 11 || refreshHz < 1)
        return Usage();
    if (!minimalWayland.empty())
        return bench::WaylandBench(
            {paths[0], minimalWayland, paths[1], runs, idleSeconds, refreshHz});

    std::string error;
    std::unique_ptr<e2e::AccessibilityBus> asking, notAsking;
    if (accessibility) {
        asking = e2e::AccessibilityBus::Start(true, &error);
        if (asking)
            notAsking = e2e::AccessibilityBus::Start(false, &error);
        if (!notAsking) {
            fprintf(stderr, "moravel_bench: %s\n", error.c_str());
            return 1;
        }
    }
    const std::vector<bench::Program> programs =
        Programs(paths[0], packaged, paths[1], framesOnly, scale, asking.get(), notAsking.get());
    std::unique_ptr<e2e::Xvfb> server = e2e::Xvfb::Start(&error, screen);
    std::unique_ptr<e2e::XClient> client;
    if (server)
        client = e2e::XClient::Connect(server->Name(), &error);
    if (!client) {
        fprintf(stderr, "moravel_bench: %s\n", error.c_str());
        return 1;
    }
    if (!bench::HasFakeInput(client->Raw())) {
        fprintf(stderr, "moravel_bench: the X server lacks the XTEST extension\n");
        return 1;
    }
    if (keyPresses > 0)
        return KeyLatencyReport(*client, server->Name(), paths[0], runs, keyPresses);
    kit::test::TempFolder home;

    bench::Report report;
    report.runs = runs;
    report.idleSeconds = idleSeconds;
    report.minimal = 1 + (packaged.empty() ? 0 : 1) + (accessibility ? 2 : 0);
    report.display = server->Name();
    report.depth = screen.depth;
    report.scale = scale;
    report.loadBefore = bench::LoadAverage();
    std::vector<std::vector<bench::LaunchSample>> samples(programs.size());
    std::vector<double> moravelSaves, shellSaves;
    // Round 0 warms the file cache and the server; it is not counted.
    for (int round = 0; round <= runs; round++) {
        fprintf(stderr, "\rround %d of %d", round, runs);
        // Each round starts with the next program, so that none is always
        // launched right after the same other one.
        for (size_t k = 0; k < programs.size(); k++) {
            const size_t p = (k + size_t(round)) % programs.size();
            bench::LaunchSample sample;
            if (!bench::ProbeProgram(*client, server->Name(), home, programs[p], idleSeconds,
                                     &sample))
                return 1;
            if (round > 0)
                samples[p].push_back(sample);
        }
        if (framesOnly)
            continue;
        double moravelMs = 0, shellMs = 0;
        if (!bench::MoravelSaveRoundTrip(*client, server->Name(), home, paths[0], &moravelMs) ||
            !bench::ShellSaveRoundTrip(home, &shellMs))
            return 1;
        if (round > 0) {
            moravelSaves.push_back(moravelMs);
            shellSaves.push_back(shellMs);
        }
    }
    fprintf(stderr, "\n");
    report.loadAfter = bench::LoadAverage();

    for (size_t p = 0; p < programs.size(); p++)
        report.programs.push_back(bench::Summarize(programs[p].name, samples[p]));
    report.moravelSaveMs = bench::Median(moravelSaves);
    report.shellSaveMs = bench::Median(shellSaves);
    bench::PrintReport(report);
    return 0;
}
