// Breaking text into lines that fit a width: at line feeds, and between words
// where a line would grow too wide. A word wider than the whole width (a long
// path) is broken between characters. A text with more lines than fit keeps
// its first and last lines, with one line of an ellipsis for the middle: a
// message usually says what happened at its start and why at its end.
#ifndef KIT_INTERFACE_TEXT_WRAP_H
#define KIT_INTERFACE_TEXT_WRAP_H

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace kit {

// The line standing for the lines left out.
extern const char* const kElidedLines;

// `measure` gives the width of a piece of text. Blanks at a break are
// dropped; a line feed at the very end adds no empty line. At most
// `maxLines` lines come back (at least one).
std::vector<std::string> WrapText(const std::string& text, float width,
                                  const std::function<float(const std::string&)>& measure,
                                  size_t maxLines = std::numeric_limits<size_t>::max());

}  // namespace kit

#endif
