#include "ScreenReader.h"

#include "FolderWatch.h"

#include <signal.h>

#include <filesystem>
#include <system_error>

namespace e2e {

namespace {

const milliseconds kStartTimeout(30000);
const milliseconds kStopTimeout(10000);

// The system's Python, which has Orca's modules (Debian package orca).
const char kPython[] = "/usr/bin/python3";

// What Orca says first once it runs, in English.
const char kOrcaOn[] = "Screen reader on";

void Stop(std::unique_ptr<ChildProcess>& process) {
    if (!process)
        return;
    process->Terminate(kStopTimeout);
    process.reset();
}

// The speech server's settings: one output module, the generic one, whose
// command appends each utterance and a record separator to `spoken`. Its
// text comes escaped for single quotes; it is cut only at a byte that never
// comes (DEL), so that an utterance stays whole.
std::string SpeechServerConfig() {
    return "AddModule \"recorder\" \"sd_generic\" \"recorder.conf\"\n"
           "DefaultModule recorder\n"
           "LanguageDefaultModule \"en\" \"recorder\"\n"
           "AudioOutputMethod \"libao\"\n"
           "DisableAutoSpawn\n";
}

std::string RecorderConfig(const std::string& spoken) {
    return "GenericExecuteSynth \"printf '%s\\\\036' \\'$DATA\\' >> \\'" + spoken +
           "\\'\"\n"
           "GenericMaxChunkLength 1000000\n"
           "GenericDelimiters \"\x7f\"\n"
           "AddVoice \"en\" \"MALE1\" \"recorder\"\n"
           "GenericLanguage \"en\" \"en\" \"utf-8\"\n";
}

}  // namespace

// The recording sits in a folder of its own, so that a wait for speech wakes
// for it and not for the logs beside it.
ScreenReader::ScreenReader() : fSpeech(fFolder / "speech/spoken") {}

std::unique_ptr<ScreenReader> ScreenReader::Start(const std::string& script,
                                                  const std::string& display,
                                                  const Environment& session, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<ScreenReader> {
        if (error != nullptr)
            *error = why;
        return nullptr;
    };
    std::unique_ptr<ScreenReader> reader(new ScreenReader);
    const kit::test::TempFolder& folder = reader->fFolder;
    std::error_code failed;
    for (const char* sub : {"home", "orca", "speech", "speechd/modules"})
        std::filesystem::create_directories(folder / sub, failed);
    if (failed)
        return fail("cannot make the screen reader's folders: " + failed.message());

    // Everything that reads a home or a language finds the folder's, and
    // English.
    reader->fEnv = session;
    reader->fEnv["DISPLAY"] = display;
    reader->fEnv["HOME"] = folder / "home";
    reader->fEnv["XDG_CONFIG_HOME"] = folder / "home/.config";
    reader->fEnv["XDG_DATA_HOME"] = folder / "home/.local/share";
    reader->fEnv["XDG_CACHE_HOME"] = folder / "home/.cache";
    reader->fEnv["XDG_STATE_HOME"] = folder / "home/.local/state";
    reader->fEnv["LC_ALL"] = "C.UTF-8";
    reader->fEnv["LANGUAGE"] = std::nullopt;
    reader->fEnv["LANG"] = "C.UTF-8";

    // No sound card is needed: libao's null driver takes the audio that the
    // generic module never makes (the server opens it all the same).
    kit::test::WriteFile(folder / "home/.libao", "default_driver=null\n");
    kit::test::WriteFile(folder / "speechd/speechd.conf", SpeechServerConfig());
    kit::test::WriteFile(folder / "speechd/modules/recorder.conf",
                         RecorderConfig(folder / "speech/spoken"));
    const std::string socket = folder / "speechd.sock";
    LaunchOptions server;
    server.argv = {"speech-dispatcher",
                   "--run-single",
                   "--config-dir",
                   folder / "speechd",
                   "--communication-method",
                   "unix_socket",
                   "--socket-path",
                   socket,
                   "--timeout",
                   "0",
                   "--pid-file",
                   folder / "speechd.pid",
                   "--log-dir",
                   folder.Path().string()};
    server.env = reader->fEnv;
    server.stderrPath = folder / "speechd.stderr";
    std::string why;
    reader->fSpeechServer = ChildProcess::Launch(server, &why);
    if (!reader->fSpeechServer)
        return fail(why + " (Debian package speech-dispatcher)");
    FolderWatch watch(folder.Path().string());
    bool ended = false;
    watch.WaitUntil(
        [&] {
            ended = reader->fSpeechServer->WaitExit(milliseconds(0));
            return ended || std::filesystem::exists(socket);
        },
        Deadline(kStartTimeout));
    if (ended || !std::filesystem::exists(socket))
        return fail(std::string("the speech server did not come up: ") +
                    (ended ? "it ended. " : "no socket in time. ") + reader->Logs());

    LaunchOptions orca;
    orca.argv = {kPython, script, folder / "orca"};
    orca.env = reader->fEnv;
    orca.env["SPEECHD_ADDRESS"] = "unix_socket:" + socket;
    orca.stdoutPath = folder / "orca.stdout";
    orca.stderrPath = folder / "orca.stderr";
    reader->fOrca = ChildProcess::Launch(orca, &why);
    if (!reader->fOrca)
        return fail(why + " (Debian package orca)");
    SpeechLog::Utterances said;
    const bool on = reader->fSpeech.WaitUntil(
        0,
        [&](const SpeechLog::Utterances& now) {
            return Says(now, kOrcaOn) || reader->fOrca->WaitExit(milliseconds(0));
        },
        Deadline(kStartTimeout), &said);
    if (!on || !Says(said, kOrcaOn))
        return fail("Orca did not say \"" + std::string(kOrcaOn) +
                    "\" (Debian package orca); it said " + Quote(said) + ". " + reader->Logs());
    return reader;
}

ScreenReader::~ScreenReader() {
    Stop(fOrca);
    Stop(fSpeechServer);
}

ScreenReader::Environment ScreenReader::ProgramEnvironment() const {
    return fEnv;
}

std::string ScreenReader::Logs() const {
    return "Orca's standard error:\n" + kit::test::ReadFile(fFolder / "orca.stderr") +
           "\nThe speech server's:\n" + kit::test::ReadFile(fFolder / "speechd.stderr") +
           kit::test::ReadFile(fFolder / "speech-dispatcher.log");
}

}  // namespace e2e
