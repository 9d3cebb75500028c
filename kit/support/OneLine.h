// Text for places that show one line: a window manager's title bar, a line
// on standard error.
#ifndef KIT_SUPPORT_ONE_LINE_H
#define KIT_SUPPORT_ONE_LINE_H

#include <string>

namespace kit {

// `text` with each control character (line feeds, tabs, ...) made a space
// and the spaces at either end dropped.
std::string OneLine(const std::string& text);

}  // namespace kit

#endif
