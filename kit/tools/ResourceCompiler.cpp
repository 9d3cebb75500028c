/*
 * Parses resource definitions by recursive descent in one pass: Compile() pulls tokens from a
 * lexer, ParseEntry() reads an entry's head, and ParseContent() appends the bytes of one piece of
 * content to that entry. A parsing step that fails has already stored its message through Fail(),
 * so its caller just hands false upward until Compile() drops the entries gathered so far. Peek()
 * looks at a token and Next() takes it, which is how the loops decide whether another entry or
 * another piece of content follows. The path and folder stored at the start of Compile() serve the
 * later steps for error positions and for finding the named files.
 */
#include "tools/ResourceCompiler.h"

#include "storage/ResourceContainer.h"
#include "tools/Cmap8Image.h"
#include "tools/DefinitionLexer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

namespace kit {

namespace {

constexpr size_t kVersionShortLength = 64;
constexpr size_t kVersionLongLength = 256;

// Shifts the low byte out first, so the result does not depend on the host's byte order:
// 0x01020304 is appended as 04 03 02 01.
void AppendU32(std::vector<uint8>* out, uint32 value) {
    for (int shift = 0; shift < 32; shift += 8)
        out->push_back(uint8(value >> shift));
}

// The text must not be longer than `length`: the subtraction is unsigned and would wrap to a huge
// fill count. ParseContent() checks the sizes before it calls this. A 5-byte text in a 64-byte
// field gets 59 zeros.
void AppendPadded(std::vector<uint8>* out, const std::string& text, size_t length) {
    out->insert(out->end(), text.begin(), text.end());
    out->insert(out->end(), length - text.size(), 0);
}

// Leaves errno set when it fails.
bool ReadWholeFile(const std::string& path, std::string* contents) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    contents->clear();
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        contents->append(buffer, got);
    // fread() returns 0 both at the end of the file and on an error, so ferror() has to tell them
    // apart while the file is still open.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    // Set after fclose(), which may itself change errno.
    if (failed)
        errno = EIO;
    return !failed;
}

// "defs/app" gives "defs", "/app" gives "/" and "app" gives ".", so a slash and a file name can be
// appended to the result in all three cases.
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// Returns false so that a caller can store the message and leave in one statement.
bool ResourceCompiler::Fail(int line, const std::string& message) {
    fError = fPath + ":" + std::to_string(line) + ": " + message;
    return false;
}

bool ResourceCompiler::Unexpected(const DefinitionToken& token, const std::string& what) {
    if (token.kind == DefinitionToken::Kind::Error)
        return Fail(token.line, token.text);
    if (token.kind == DefinitionToken::Kind::End)
        return Fail(token.line, "expected " + what + " before the end of the file");
    return Fail(token.line, "expected " + what);
}

bool ResourceCompiler::CompileFile(const std::string& path) {
    std::string source;
    if (!ReadWholeFile(path, &source)) {
        fEntries.clear();
        fError = path + ": cannot read: " + std::strerror(errno);
        return false;
    }
    return Compile(source, path, FolderOf(path));
}

bool ResourceCompiler::Compile(const std::string& source, const std::string& path,
                               const std::string& folder) {
    // Results of an earlier run are dropped here, so one compiler object can compile several
    // sources in turn.
    fPath = path;
    fFolder = folder;
    fEntries.clear();
    fInputs.clear();
    fError.clear();
    DefinitionLexer lexer(source);
    // An error token is not End, so it still enters ParseEntry(), which reports it through
    // Unexpected().
    while (lexer.Peek().kind != DefinitionToken::Kind::End) {
        if (!ParseEntry(lexer)) {
            fEntries.clear();
            return false;
        }
    }
    return true;
}

bool ResourceCompiler::ExpectText(DefinitionLexer& lexer, const char* what, std::string* text) {
    DefinitionToken token = lexer.Next();
    if (token.kind != DefinitionToken::Kind::Text)
        return Unexpected(token, what);
    *text = token.text;
    return true;
}

bool ResourceCompiler::ExpectNumber(DefinitionLexer& lexer, const char* what, int64 low, int64 high,
                                    int64* number) {
    DefinitionToken token = lexer.Next();
    if (token.kind != DefinitionToken::Kind::Number)
        return Unexpected(token, what);
    // Both bounds are inclusive. They are int64 so that one check can serve signed and unsigned
    // 32-bit ranges.
    if (token.number < low || token.number > high) {
        return Fail(token.line, token.text + " is out of range for " + what + " (" +
                                    std::to_string(low) + " to " + std::to_string(high) + ")");
    }
    *number = token.number;
    return true;
}

bool ResourceCompiler::ParseEntry(DefinitionLexer& lexer) {
    DefinitionToken type = lexer.Next();
    if (type.kind != DefinitionToken::Kind::TypeCode)
        return Unexpected(type, "a type such as 'MIMS' to start an entry");
    ResourceEntry entry;
    // The first character ends in the high byte: 'MIMS' becomes 0x4d494d53. Without the cast to
    // uint8, a character above 0x7f could be sign-extended and set the bits of those before it.
    for (char c : type.text)
        entry.type = (entry.type << 8) | uint8(c);

    int64 id;
    if (!ExpectNumber(lexer, "the id", std::numeric_limits<int32>::min(),
                      std::numeric_limits<int32>::max(), &id))
        return false;
    entry.id = int32(id);

    // Taken before the name is consumed, because ExpectText() hands back the text without its line
    // and the checks below still need one.
    const int nameLine = lexer.Peek().line;
    if (!ExpectText(lexer, "a name in double quotes", &entry.name))
        return false;
    if (entry.name.empty())
        return Fail(nameLine, "the name is empty");
    // The \0 and \xHH escapes can put a zero byte inside a text.
    if (entry.name.find('\0') != std::string::npos)
        return Fail(nameLine, "the name holds a zero byte");

    bool any = false;
    // A token that is not a word ends the entry and stays in the lexer. If it is not a type
    // either, the next ParseEntry() rejects it.
    while (lexer.Peek().kind == DefinitionToken::Kind::Word) {
        DefinitionToken keyword = lexer.Next();
        if (!ParseContent(lexer, keyword, &entry.data))
            return false;
        any = true;
    }
    // Tests the flag and not the data, since an empty file is valid content that adds no bytes.
    if (!any) {
        return Unexpected(lexer.Peek(), "content (string, int32, version, file or cmap8) for \"" +
                                            entry.name + "\"");
    }

    // The entry joins the list first so that the check sees it beside the earlier ones. Those
    // passed when they were added, so a clash is reported at the new entry's line.
    fEntries.push_back(std::move(entry));
    std::string clash = ResourceContainer::Check(fEntries);
    if (!clash.empty())
        return Fail(type.line, clash);
    return true;
}

bool ResourceCompiler::ParseContent(DefinitionLexer& lexer, const DefinitionToken& keyword,
                                    std::vector<uint8>* data) {
    const std::string& word = keyword.text;
    if (word == "string") {
        std::string text;
        if (!ExpectText(lexer, "a text after string", &text))
            return false;
        data->insert(data->end(), text.begin(), text.end());
        data->push_back(0);
        return true;
    }
    if (word == "int32") {
        int64 value;
        // Accepts both signed and unsigned spellings of a word; the cast keeps the low 32 bits, so
        // -1 and 4294967295 both become ff ff ff ff.
        if (!ExpectNumber(lexer, "an int32 value", std::numeric_limits<int32>::min(),
                          std::numeric_limits<uint32>::max(), &value))
            return false;
        AppendU32(data, uint32(value));
        return true;
    }
    if (word == "version") {
        static const char* const kFields[] = {"the major version", "the middle version",
                                              "the minor version", "the variety",
                                              "the internal version"};
        // Five words of 4 bytes, then 64 and 256 bytes of text, make up the 340 bytes of the
        // record.
        for (const char* field : kFields) {
            int64 value;
            if (!ExpectNumber(lexer, field, 0, std::numeric_limits<uint32>::max(), &value))
                return false;
            AppendU32(data, uint32(value));
        }
        const int shortLine = lexer.Peek().line;
        std::string shortText, longText;
        if (!ExpectText(lexer, "the short version text", &shortText))
            return false;
        // Equality fails too, to keep room for a zero byte: 63 bytes pass and 64 do not.
        if (shortText.size() >= kVersionShortLength) {
            return Fail(shortLine, "the short version text is longer than " +
                                       std::to_string(kVersionShortLength - 1) + " bytes");
        }
        const int longLine = lexer.Peek().line;
        if (!ExpectText(lexer, "the long version text", &longText))
            return false;
        if (longText.size() >= kVersionLongLength) {
            return Fail(longLine, "the long version text is longer than " +
                                      std::to_string(kVersionLongLength - 1) + " bytes");
        }
        AppendPadded(data, shortText, kVersionShortLength);
        AppendPadded(data, longText, kVersionLongLength);
        return true;
    }
    if (word == "file") {
        const int line = lexer.Peek().line;
        std::string path;
        std::vector<uint8> bytes;
        if (!ExpectText(lexer, "a path after file", &path) || !ReadInput(path, line, &bytes))
            return false;
        data->insert(data->end(), bytes.begin(), bytes.end());
        return true;
    }
    if (word == "cmap8") {
        const int line = lexer.Peek().line;
        std::string path;
        int64 width, height;
        if (!ExpectText(lexer, "a PNG path after cmap8", &path) ||
            !ExpectNumber(lexer, "a width", 1, 4096, &width) ||
            !ExpectNumber(lexer, "a height", 1, 4096, &height))
            return false;
        std::string full = path.size() > 0 && path[0] == '/' ? path : fFolder + "/" + path;
        // Recorded before loading, so the list also names an image that then fails to load.
        fInputs.push_back(full);
        std::vector<uint8> pixels;
        std::string error;
        if (LoadPngAsCmap8(full, int32(width), int32(height), &pixels, &error) != B_OK)
            return Fail(line, error);
        data->insert(data->end(), pixels.begin(), pixels.end());
        return true;
    }
    return Fail(keyword.line,
                "unknown content '" + word + "' (expected string, int32, version, file or cmap8)");
}

bool ResourceCompiler::ReadInput(const std::string& relative, int line, std::vector<uint8>* bytes) {
    std::string full =
        !relative.empty() && relative[0] == '/' ? relative : fFolder + "/" + relative;
    fInputs.push_back(full);
    std::string contents;
    if (!ReadWholeFile(full, &contents))
        return Fail(line, "cannot read " + full + ": " + std::strerror(errno));
    bytes->assign(contents.begin(), contents.end());
    return true;
}

}  // namespace kit
