// What a screen reader said, as the speech server's recording module writes
// it to a file: each utterance in turn, followed by an ASCII record separator
// (0x1e), so that an utterance may hold line feeds.
#ifndef E2E_SPEECH_LOG_H
#define E2E_SPEECH_LOG_H

#include "Deadline.h"

#include <functional>
#include <string>
#include <vector>

namespace e2e {

class SpeechLog {
public:
    using Utterances = std::vector<std::string>;

    explicit SpeechLog(std::string path);

    // Every whole utterance written so far, in order; one still being
    // written is left out.
    Utterances All() const;
    // A mark to read from: the number of utterances written so far.
    size_t Mark() const { return All().size(); }
    // The utterances written since `mark`, in order.
    Utterances Since(size_t mark) const;
    // Waits until `done` accepts the utterances since `mark`, reading them
    // again each time the file changes. True once it has; false when it had
    // not by the deadline. `said` gets the utterances seen last either way.
    bool WaitUntil(size_t mark, const std::function<bool(const Utterances&)>& done,
                   const Deadline& deadline, Utterances* said) const;

private:
    std::string fPath;
};

// The utterances in the content of a speech log.
SpeechLog::Utterances SplitUtterances(const std::string& content);
// Whether one of the utterances holds `words`, white space counting as one
// space in both.
bool Says(const SpeechLog::Utterances& said, const std::string& words);
// The utterances as one line for a message: each quoted, " | " between them.
std::string Quote(const SpeechLog::Utterances& said);

}  // namespace e2e

#endif
