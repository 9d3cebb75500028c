// The Orca screen reader on a test's X display and session buses, speaking
// through a speech server of its own whose only voice writes what it is
// asked to say to a file: what a blind user would hear, to read back. All of
// it lives in a folder of its own and stops when the object goes.
#ifndef E2E_SCREEN_READER_H
#define E2E_SCREEN_READER_H

#include "ChildProcess.h"
#include "SpeechLog.h"
#include "TempFolder.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace e2e {

class ScreenReader {
public:
    using Environment = std::map<std::string, std::optional<std::string>>;

    // Starts speech-dispatcher, then Orca (with `script`, see
    // tests/e2e/accessibility/orca_session.py) on X display `display`, in
    // the session whose environment is `session` (an AccessibilityBus's);
    // returns once Orca has said that it is on. Null, with the reason in
    // `error`, when either does not come up in time.
    static std::unique_ptr<ScreenReader> Start(const std::string& script,
                                               const std::string& display,
                                               const Environment& session,
                                               std::string* error = nullptr);
    // Orca goes first, then the speech server.
    ~ScreenReader();

    const SpeechLog& Speech() const { return fSpeech; }
    // What a program run for the screen reader changes in its environment:
    // the session's, the language Orca speaks in (so that the words a test
    // expects are English) and a home inside the folder.
    Environment ProgramEnvironment() const;
    // What Orca and the speech server wrote to standard error, for a
    // failure's message.
    std::string Logs() const;

private:
    ScreenReader();

    kit::test::TempFolder fFolder;
    Environment fEnv;
    SpeechLog fSpeech;
    std::unique_ptr<ChildProcess> fSpeechServer;
    std::unique_ptr<ChildProcess> fOrca;
};

}  // namespace e2e

#endif
