// Text for places that show one line: a window manager's title bar, a line
// on standard error.
#ifndef KIT_SUPPORT_ONE_LINE_H
#define KIT_SUPPORT_ONE_LINE_H

#include <string>

namespace kit {

// `text` with each control character made a space: C0 (line feeds, tabs,
// ...), DEL and, written in UTF-8, C1.
std::string WithoutControlCharacters(const std::string& text);

// The same, with the spaces at either end dropped.
std::string OneLine(const std::string& text);

}  // namespace kit

#endif
