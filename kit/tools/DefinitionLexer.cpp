/*
 * Splits the text of a definition into tokens, one at a time, with one token of lookahead. Peek
 * and Next both draw on Scan, which skips blanks and comments and then picks a scanner by the
 * first character. The scanners share the position fPos and move it past what they accept.
 * Problems come back as Error tokens that carry a message and a line, so the caller has to look at
 * the kind of each token.
 */
#include "tools/DefinitionLexer.h"

#include "support/HexDigit.h"

#include <cctype>
#include <utility>

namespace kit {

namespace {

DefinitionToken Make(DefinitionToken::Kind kind, int line, std::string text = "") {
    DefinitionToken token;
    token.kind = kind;
    token.line = line;
    token.text = std::move(text);
    return token;
}

}  // namespace

DefinitionLexer::DefinitionLexer(std::string source) : fSource(std::move(source)) {}

// The token is scanned once and kept until Next takes it, so repeated calls return the same one.
// The reference should not be used after Next, which moves the token out.
const DefinitionToken& DefinitionLexer::Peek() {
    if (!fPeeked) {
        fPeekedToken = Scan();
        fPeeked = true;
    }
    return fPeekedToken;
}

DefinitionToken DefinitionLexer::Next() {
    if (fPeeked) {
        fPeeked = false;
        return std::move(fPeekedToken);
    }
    return Scan();
}

void DefinitionLexer::SkipBlanksAndComments() {
    while (fPos < fSource.size()) {
        char c = fSource[fPos];
        // Lines are counted here, so the scanners stop in front of a line feed and leave it for
        // this loop.
        if (c == '\n') {
            fLine++;
            fPos++;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            fPos++;
        } else if (c == '#') {
            // Stops at the line feed rather than past it, so that it still gets counted.
            while (fPos < fSource.size() && fSource[fPos] != '\n')
                fPos++;
        } else {
            break;
        }
    }
}

DefinitionToken DefinitionLexer::Scan() {
    SkipBlanksAndComments();
    // The end belongs to the line of the last token, where whatever is
    // missing should have been.
    if (fPos >= fSource.size())
        return Make(DefinitionToken::Kind::End, fLastTokenLine);
    // Taken after the blanks are skipped, so it is the line where the token starts.
    const int line = fLastTokenLine = fLine;
    const char c = fSource[fPos];
    if (c == '"')
        return ScanText(line);
    if (c == '\'')
        return ScanTypeCode(line);
    // A minus sign always starts a number; ScanNumber rejects one with no digits after it.
    if (c == '-' || std::isdigit(static_cast<unsigned char>(c)))
        return ScanNumber(line);
    if (std::isalpha(static_cast<unsigned char>(c))) {
        size_t start = fPos;
        while (fPos < fSource.size() &&
               (std::isalnum(static_cast<unsigned char>(fSource[fPos])) || fSource[fPos] == '_'))
            fPos++;
        return Make(DefinitionToken::Kind::Word, line, fSource.substr(start, fPos - start));
    }
    // The position stays on the character, so scanning again gives the same error.
    return Make(DefinitionToken::Kind::Error, line,
                std::string("unexpected character '") + c + "'");
}

DefinitionToken DefinitionLexer::ScanText(int line) {
    fPos++;  // the opening quote
    std::string text;
    while (true) {
        // Text may not run over a line's end; a line break inside it is written \n.
        if (fPos >= fSource.size() || fSource[fPos] == '\n')
            return Make(DefinitionToken::Kind::Error, line, "text without its closing quote");
        char c = fSource[fPos++];
        if (c == '"')
            break;
        if (c != '\\') {
            text += c;
            continue;
        }
        if (fPos >= fSource.size())
            return Make(DefinitionToken::Kind::Error, line, "text without its closing quote");
        char escape = fSource[fPos++];
        switch (escape) {
            case '\\':
            case '"':
                text += escape;
                break;
            case 'n':
                text += '\n';
                break;
            case 't':
                text += '\t';
                break;
            // Adds one zero byte and reads no further digits: \012 is a zero byte followed by
            // "12".
            case '0':
                text += '\0';
                break;
            case 'x': {
                // A digit missing at the end of the source counts as -1, like a wrong one, so one
                // test covers both.
                int high = fPos < fSource.size() ? HexDigitValue(fSource[fPos]) : -1;
                int low = fPos + 1 < fSource.size() ? HexDigitValue(fSource[fPos + 1]) : -1;
                if (high < 0 || low < 0)
                    return Make(DefinitionToken::Kind::Error, line, "\\x needs two hex digits");
                // \x41 gives 4 * 16 + 1 = 65, the letter A.
                text += char(high * 16 + low);
                fPos += 2;
                break;
            }
            default:
                return Make(DefinitionToken::Kind::Error, line,
                            std::string("unknown escape \\") + escape);
        }
    }
    return Make(DefinitionToken::Kind::Text, line, std::move(text));
}

DefinitionToken DefinitionLexer::ScanTypeCode(int line) {
    // Exactly four characters between single quotes, all on this line.
    if (fPos + 5 < fSource.size() && fSource[fPos + 5] == '\'') {
        std::string code = fSource.substr(fPos + 1, 4);
        bool printable = true;
        for (char c : code)
            printable = printable && c >= 0x20 && c < 0x7f && c != '\'';
        if (printable) {
            fPos += 6;
            return Make(DefinitionToken::Kind::TypeCode, line, code);
        }
    }
    // Skips the rest of the malformed word, up to a space or line end, so that it is not scanned
    // again as other tokens.
    while (fPos < fSource.size() && fSource[fPos] != '\n' && fSource[fPos] != ' ')
        fPos++;
    return Make(DefinitionToken::Kind::Error, line,
                "a type is four characters in single quotes, such as 'MIMS'");
}

DefinitionToken DefinitionLexer::ScanNumber(int line) {
    size_t start = fPos;
    if (fSource[fPos] == '-')
        fPos++;
    // Takes letters as well as digits, so that "12ab" is one bad number and not a number and a
    // word.
    while (fPos < fSource.size() && std::isalnum(static_cast<unsigned char>(fSource[fPos])))
        fPos++;
    std::string text = fSource.substr(start, fPos - start);
    const bool negative = text[0] == '-';
    std::string digits = negative ? text.substr(1) : text;
    int base = 10;
    // Needs a digit after the prefix: a bare "0x" stays decimal and fails on its x.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits = digits.substr(2);
    }
    // Anything beyond 2^32 is out of every range the format uses; stop there
    // so that the value cannot overflow.
    int64 value = 0;
    bool valid = !digits.empty();
    for (char c : digits) {
        int digit = HexDigitValue(c);
        // HexDigitValue accepts a to f in any case, so the base test is what rejects them in a
        // decimal number.
        if (digit < 0 || digit >= base) {
            valid = false;
            break;
        }
        // Tested before the next digit is added, so an accepted value can still exceed 2^33, up to
        // 2^33 * 16 + 15. That fits easily in 64 bits, but narrower ranges are for the caller to
        // check.
        if (value > (int64(1) << 33))
            return Make(DefinitionToken::Kind::Error, line, "number " + text + " is too large");
        value = value * base + digit;
    }
    if (!valid)
        return Make(DefinitionToken::Kind::Error, line, "bad number '" + text + "'");
    DefinitionToken token = Make(DefinitionToken::Kind::Number, line, text);
    // The sign is applied last, so "-0x10" is read as 16 and stored as -16.
    token.number = negative ? -value : value;
    return token;
}

}  // namespace kit
