// Splits a resource definitions file into tokens, each with its line.
#ifndef KIT_TOOLS_DEFINITION_LEXER_H
#define KIT_TOOLS_DEFINITION_LEXER_H

#include <SupportDefs.h>

#include <string>

namespace kit {

struct DefinitionToken {
    enum class Kind {
        End,       // no more input; its line is that of the last token
        TypeCode,  // 'MIMS': four characters in single quotes
        Number,    // 12, -3, 0x1f
        Text,      // "..." with its escapes resolved
        Word,      // a keyword such as string or int32
        Error,     // bad input; text says what
    };
    Kind kind = Kind::End;
    int line = 0;
    std::string text;  // the word, the resolved text, the four characters, or the error
    int64 number = 0;  // for Number
};

class DefinitionLexer {
public:
    explicit DefinitionLexer(std::string source);

    // The next token; End for ever once the input is used up.
    DefinitionToken Next();
    // The next token without taking it.
    const DefinitionToken& Peek();

private:
    DefinitionToken Scan();
    DefinitionToken ScanText(int line);
    DefinitionToken ScanTypeCode(int line);
    DefinitionToken ScanNumber(int line);
    void SkipBlanksAndComments();

    std::string fSource;
    size_t fPos = 0;
    int fLine = 1;
    int fLastTokenLine = 1;
    bool fPeeked = false;
    DefinitionToken fPeekedToken;
};

}  // namespace kit

#endif
