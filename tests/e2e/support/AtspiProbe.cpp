/*
 * Runs a Python script as a child process and turns the tab-separated lines it prints into objects
 * and events. Start sets up the pipe and the child for both ways of use. Run collects lines until
 * the pipe closes and then requires exit code 0; Tree parses what Run returns. StartListening
 * leaves the child running, waits for a first line "ready" and hands process and pipe to an
 * Events, whose Next parses one line per call.
 */
#include "AtspiProbe.h"

#include "TempFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

namespace e2e {

namespace {

// The system's Python: the one that has pyatspi (Debian package
// python3-pyatspi), whatever python3 comes first on PATH.
const char kPython[] = "/usr/bin/python3";

// Empty items are dropped, so "a,,b" gives two entries. Order and repeats are lost here, while
// CommaList keeps both.
std::set<std::string> CommaSet(const std::string& text) {
    std::set<std::string> items;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty())
            items.insert(item);
    return items;
}

std::vector<std::string> CommaList(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty())
            items.push_back(item);
    return items;
}

}  // namespace

std::vector<std::string> ProbeFields(const std::string& line) {
    // Begins with one field, so that even an empty line has a fields[0] for the callers to read.
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < line.size(); i++) {
        if (line[i] == '\t') {
            fields.emplace_back();
        } else if (line[i] == '\\' && i + 1 < line.size()) {
            // The index moves past the escaped character, so that it cannot start another escape:
            // two backslashes and a t give one backslash and a t, not a tab. A lone backslash at
            // the end of the line is kept as it is.
            const char escaped = line[++i];
            fields.back() += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
        } else {
            fields.back() += line[i];
        }
    }
    return fields;
}

AtspiObject ProbeObject(const std::vector<std::string>& fields, size_t first) {
    // Reads a field past the end as empty, so a short line still makes an object. With `first` 2,
    // the role is fields[2] and the actions are fields[6].
    auto at = [&](size_t offset) {
        return first + offset < fields.size() ? fields[first + offset] : std::string();
    };
    AtspiObject object;
    object.role = at(0);
    object.name = at(1);
    object.states = CommaSet(at(2));
    object.interfaces = CommaSet(at(3));
    object.actions = CommaList(at(4));
    return object;
}

AtspiProbe::AtspiProbe(std::string script, std::map<std::string, std::optional<std::string>> env,
                       std::string folder)
    : fScript(std::move(script)), fEnv(std::move(env)), fFolder(std::move(folder)) {}

std::unique_ptr<ChildProcess> AtspiProbe::Start(const std::vector<std::string>& args, int* fd,
                                                std::string* logPath, std::string* error) {
    int pipeFds[2];
    // Close-on-exec keeps both ends out of other children. The copy that dup2 makes for the
    // probe's standard output does not carry the flag, so that one survives the exec.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        *error = std::string("pipe: ") + strerror(errno);
        return nullptr;
    }
    LaunchOptions options;
    options.argv = {kPython, fScript};
    options.argv.insert(options.argv.end(), args.begin(), args.end());
    options.env = fEnv;
    *logPath = fFolder + "/probe-" + std::to_string(++fRuns) + ".log";
    // Launching truncates this file; the run number in its name keeps the messages of earlier
    // runs.
    options.stderrPath = *logPath;
    options.inherit[pipeFds[1]] = 1;
    std::unique_ptr<ChildProcess> process = ChildProcess::Launch(options, error);
    // The write end must be closed here, or the reader would not see the pipe end when the probe
    // does.
    close(pipeFds[1]);
    if (!process) {
        close(pipeFds[0]);
        *error += " (Debian package python3-pyatspi)";
        return nullptr;
    }
    *fd = pipeFds[0];
    return process;
}

std::optional<std::vector<std::string>> AtspiProbe::Run(const std::vector<std::string>& args,
                                                        milliseconds timeout, std::string* error) {
    // One deadline covers both the reading and the exit: of 5000 ms, output that closes after 4200
    // leaves about 800 for WaitExit.
    Deadline deadline(timeout);
    int fd = -1;
    std::string logPath;
    std::unique_ptr<ChildProcess> process = Start(args, &fd, &logPath, error);
    if (!process)
        return std::nullopt;
    // Owns the descriptor from here on, so the returns below need not close it.
    LineReader reader(fd);
    std::vector<std::string> lines;
    // Until the probe closes its output: when it ends, or runs out of time.
    while (std::optional<std::string> line = reader.Next(deadline))
        lines.push_back(*line);
    // The loop stops in the same way at the end of the pipe and at the deadline; the exit tells
    // them apart. With no time left this only checks, without waiting.
    const bool ended = process->WaitExit(milliseconds(deadline.RemainingMs()));
    if (!ended || !process->ExitedNormally() || process->ExitCode() != 0) {
        std::string command;
        for (const std::string& arg : args)
            command += (command.empty() ? "" : " ") + arg;
        *error = "the probe's \"" + command + (ended ? "\" failed: " : "\" ran out of time: ") +
                 kit::test::ReadFile(logPath);
        return std::nullopt;
    }
    return lines;
}

std::optional<std::vector<AtspiObject>> AtspiProbe::Tree(const std::string& app,
                                                         milliseconds timeout, std::string* error) {
    std::optional<std::vector<std::string>> lines = Run({"tree", app}, timeout, error);
    if (!lines)
        return std::nullopt;
    std::vector<AtspiObject> tree;
    for (const std::string& line : *lines) {
        const std::vector<std::string> fields = ProbeFields(line);
        AtspiObject object = ProbeObject(fields, 1);
        // The depth comes first and the object follows from field 1: fields "2", "button", "OK"
        // give depth 2, role "button" and name "OK".
        object.depth = std::stoi(fields[0]);
        tree.push_back(object);
    }
    return tree;
}

std::unique_ptr<AtspiProbe::Events> AtspiProbe::Listen(const std::string& app, milliseconds timeout,
                                                       std::string* error) {
    return StartListening({"events", app}, timeout, error);
}

std::unique_ptr<AtspiProbe::Events> AtspiProbe::ListenToKeys(const std::string& app,
                                                             unsigned long kept,
                                                             milliseconds timeout,
                                                             std::string* error) {
    return StartListening({"keys", app, std::to_string(kept)}, timeout, error);
}

std::unique_ptr<AtspiProbe::Events> AtspiProbe::StartListening(const std::vector<std::string>& args,
                                                               milliseconds timeout,
                                                               std::string* error) {
    int fd = -1;
    std::string logPath;
    std::unique_ptr<ChildProcess> process = Start(args, &fd, &logPath, error);
    if (!process)
        return nullptr;
    std::unique_ptr<Events> events(new Events(std::move(process), fd));
    // An empty optional also differs from "ready", so a timeout, a closed pipe and another first
    // line all fail here. Returning then destroys `events`, which kills the probe.
    if (events->fLines.Next(Deadline(timeout)) != "ready") {
        *error = "the probe did not get ready to listen: " + kit::test::ReadFile(logPath);
        return nullptr;
    }
    return events;
}

std::optional<AtspiEvent> AtspiProbe::Events::Next(const Deadline& deadline) {
    std::optional<std::string> line = fLines.Next(deadline);
    if (!line)
        return std::nullopt;
    const std::vector<std::string> fields = ProbeFields(*line);
    AtspiEvent event;
    event.type = fields[0];
    // A missing detail, or one that is not a number, counts as 0.
    event.detail = fields.size() > 1 ? std::atoi(fields[1].c_str()) : 0;
    event.source = ProbeObject(fields, 2);
    return event;
}

}  // namespace e2e
