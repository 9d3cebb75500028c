// What a screen reader sees of a program: runs the probe script (see
// tests/e2e/accessibility/atspi_probe.py) with the system's Python, which
// has pyatspi, on a session's buses, and reads its answers.
#ifndef E2E_ATSPI_PROBE_H
#define E2E_ATSPI_PROBE_H

#include "ChildProcess.h"
#include "LineReader.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace e2e {

// One object as the probe reports it.
struct AtspiObject {
    int depth = 0;  // in a tree, the application being 0
    std::string role;
    std::string name;
    std::set<std::string> states;
    std::set<std::string> interfaces;
    std::vector<std::string> actions;

    bool Has(const std::string& state) const { return states.count(state) != 0; }
};

// One event: its type ("window:activate", "object:state-changed:focused"),
// its first detail (1 when a state was gained) and its source.
struct AtspiEvent {
    std::string type;
    int detail = 0;
    AtspiObject source;
};

class AtspiProbe {
public:
    // The probe runs in this process's environment changed by `env`; what
    // each run says on standard error goes to a file in `folder`.
    AtspiProbe(std::string script, std::map<std::string, std::optional<std::string>> env,
               std::string folder);

    // Runs a command to its end within `timeout`. Its lines; nothing, with
    // the reason in `error`, when it failed or ran out of time.
    std::optional<std::vector<std::string>> Run(const std::vector<std::string>& args,
                                                milliseconds timeout, std::string* error);
    // The application's tree, depth first, once it shows a window.
    std::optional<std::vector<AtspiObject>> Tree(const std::string& app, milliseconds timeout,
                                                 std::string* error);

    // The events of an application as they come.
    class Events {
    public:
        // The next event; nothing when none came in time.
        std::optional<AtspiEvent> Next(const Deadline& deadline);

    private:
        friend class AtspiProbe;
        Events(std::unique_ptr<ChildProcess> process, int fd)
            : fProcess(std::move(process)), fLines(fd) {}
        std::unique_ptr<ChildProcess> fProcess;
        LineReader fLines;
    };
    // Starts listening to the application's events and returns once the
    // application sends them; null, with the reason in `error`, when that
    // did not happen within `timeout`.
    std::unique_ptr<Events> Listen(const std::string& app, milliseconds timeout,
                                   std::string* error);
    // Listens to every key as a screen reader does, keeping those of keysym
    // `kept` from the program. Each comes as an event "key:pressed" or
    // "key:released", its keysym the detail, its name the source's name.
    std::unique_ptr<Events> ListenToKeys(const std::string& app, unsigned long kept,
                                         milliseconds timeout, std::string* error);

private:
    std::unique_ptr<Events> StartListening(const std::vector<std::string>& args,
                                           milliseconds timeout, std::string* error);
    // Starts the probe with its standard output into a pipe: the process,
    // the pipe's read end and the file of its standard error.
    std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& args, int* fd,
                                        std::string* logPath, std::string* error);

    std::string fScript;
    std::map<std::string, std::optional<std::string>> fEnv;
    std::string fFolder;
    int fRuns = 0;
};

// The fields of one line of the probe, tab-separated and unescaped.
std::vector<std::string> ProbeFields(const std::string& line);
// An object from its fields from `first` on: role, name, states, interfaces,
// actions. Missing fields stay empty.
AtspiObject ProbeObject(const std::vector<std::string>& fields, size_t first);

}  // namespace e2e

#endif
