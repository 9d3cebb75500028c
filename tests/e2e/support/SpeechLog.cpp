/*
 * Reads a growing speech log by parsing the whole file afresh on each call. Nothing is cached, so
 * a mark is a plain count of finished utterances that stays meaningful as long as the file is only
 * appended to. WaitUntil repeats that read under a folder watch until a predicate holds, and the
 * free functions split, search and print the result.
 */
#include "SpeechLog.h"

#include "FolderWatch.h"
#include "TempFolder.h"

#include <cctype>
#include <filesystem>

namespace e2e {

namespace {

const char kSeparator = '\x1e';

// `text` with each run of white space made one space, and none at either end.
std::string Collapse(const std::string& text) {
    std::string collapsed;
    bool space = false;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            // Only noted here and written before the next visible character, so "  a \n b "
            // becomes "a b" with nothing left at the end.
            space = !collapsed.empty();
            continue;
        }
        if (space)
            collapsed += ' ';
        space = false;
        collapsed += c;
    }
    return collapsed;
}

}  // namespace

SpeechLog::SpeechLog(std::string path) : fPath(std::move(path)) {}

SpeechLog::Utterances SpeechLog::All() const {
    return SplitUtterances(kit::test::ReadFile(fPath));
}

SpeechLog::Utterances SpeechLog::Since(size_t mark) const {
    Utterances all = All();
    // Clamped, so a mark past the end gives an empty list instead of an invalid range.
    return Utterances(all.begin() + std::min(mark, all.size()), all.end());
}

bool SpeechLog::WaitUntil(size_t mark, const std::function<bool(const Utterances&)>& done,
                          const Deadline& deadline, Utterances* said) const {
    FolderWatch watch(std::filesystem::path(fPath).parent_path().string());
    return watch.WaitUntil(
        [&] {
            *said = Since(mark);
            return done(*said);
        },
        deadline);
}

SpeechLog::Utterances SplitUtterances(const std::string& content) {
    SpeechLog::Utterances utterances;
    size_t start = 0;
    // "a\x1eb\x1ec" gives "a" and "b"; the unfinished "c" appears once its separator is written.
    for (size_t end; (end = content.find(kSeparator, start)) != std::string::npos; start = end + 1)
        utterances.push_back(content.substr(start, end - start));
    return utterances;
}

bool Says(const SpeechLog::Utterances& said, const std::string& words) {
    // Empty words match as soon as there is one utterance.
    const std::string wanted = Collapse(words);
    for (const std::string& utterance : said)
        if (Collapse(utterance).find(wanted) != std::string::npos)
            return true;
    return false;
}

std::string Quote(const SpeechLog::Utterances& said) {
    if (said.empty())
        return "(nothing)";
    std::string text;
    for (const std::string& utterance : said)
        text += (text.empty() ? "\"" : " | \"") + utterance + "\"";
    return text;
}

}  // namespace e2e
