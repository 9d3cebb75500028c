// Text for places that show one line: a window manager's title bar, a line
// on standard error, a record in a log.
#ifndef KIT_SUPPORT_ONE_LINE_H
#define KIT_SUPPORT_ONE_LINE_H

#include <string>

namespace kit {

// `text` with each control character made a space: C0 (line feeds, tabs,
// ...), DEL and, written in UTF-8, C1.
std::string WithoutControlCharacters(const std::string& text);

// The same for a title bar, with the control characters at its end dropped,
// so that a title ending in a line feed does not end in a space.
std::string TitleText(const std::string& text);

// The same as WithoutControlCharacters, with the spaces at either end dropped.
std::string OneLine(const std::string& text);

// `text` as part of one line that can be read back: a backslash written as
// \\, a line feed as \n, and every other control byte (C0, DEL, C1 written in
// UTF-8) and every byte that is not part of valid UTF-8 as \xhh. Other UTF-8
// text stays as it is.
std::string EscapedLine(const std::string& text);

}  // namespace kit

#endif
