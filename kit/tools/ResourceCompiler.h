// Compiles a resource definitions file into resource entries.
//
// The definitions file lists entries one after another; each is
//
//     TYPE ID NAME CONTENT...
//
//   TYPE     four characters in single quotes: 'MIMS'
//   ID       a 32-bit signed number (decimal, or hex with 0x)
//   NAME     a text in double quotes, not empty
//   CONTENT  one or more of these, their bytes joined in order:
//     string "text"        the text and a terminating zero byte
//     int32 N              a 32-bit little-endian word (-2^31 to 2^32 - 1)
//     version MAJOR MIDDLE MINOR VARIETY INTERNAL "short" "long"
//                          a 340-byte version record: five 32-bit little-endian
//                          words, the short text in 64 bytes and the long text
//                          in 256 bytes, each zero-filled after the text (which
//                          leaves room for at least one zero byte)
//     file "path"          the bytes of a file
//     cmap8 "path" W H     a W x H PNG image as B_CMAP8 pixels (see Cmap8Image.h)
//
// Texts take the escapes \\ \" \n \t \0 and \xHH and end on their own line.
// Paths are relative to the definitions file's folder. '#' starts a comment
// that runs to the end of the line. Entries may span lines; a new entry starts
// at the next TYPE. No two entries may share a type and id, or a type and name.
#ifndef KIT_TOOLS_RESOURCE_COMPILER_H
#define KIT_TOOLS_RESOURCE_COMPILER_H

#include "storage/ResourceEntry.h"

#include <string>
#include <vector>

namespace kit {

class DefinitionLexer;
struct DefinitionToken;

class ResourceCompiler {
public:
    // Compiles the definitions file at `path`. Returns false on the first
    // error, which Error() then describes as "path:line: what".
    bool CompileFile(const std::string& path);
    // Compiles `source`, naming it `path` in errors and reading the files it
    // names from `folder`.
    bool Compile(const std::string& source, const std::string& path, const std::string& folder);

    const std::vector<ResourceEntry>& Entries() const { return fEntries; }
    const std::string& Error() const { return fError; }
    // The files that the definitions named, as they were opened.
    const std::vector<std::string>& Inputs() const { return fInputs; }

private:
    bool ParseEntry(DefinitionLexer& lexer);
    bool ParseContent(DefinitionLexer& lexer, const DefinitionToken& keyword,
                      std::vector<uint8>* data);
    bool ExpectText(DefinitionLexer& lexer, const char* what, std::string* text);
    bool ExpectNumber(DefinitionLexer& lexer, const char* what, int64 low, int64 high,
                      int64* number);
    bool ReadInput(const std::string& relative, int line, std::vector<uint8>* bytes);
    bool Fail(int line, const std::string& message);
    // Fails at `token`: with its own message when it is an error token, else
    // with "expected <what>".
    bool Unexpected(const DefinitionToken& token, const std::string& what);

    std::string fPath;
    std::string fFolder;
    std::vector<ResourceEntry> fEntries;
    std::vector<std::string> fInputs;
    std::string fError;
};

}  // namespace kit

#endif
