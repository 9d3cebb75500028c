// Breaking text into lines that fit a width: at line feeds, and between words
// where a line would grow too wide. A word wider than the whole width is
// broken between characters.
#ifndef KIT_INTERFACE_TEXT_WRAP_H
#define KIT_INTERFACE_TEXT_WRAP_H

#include <functional>
#include <string>
#include <vector>

namespace kit {

// `measure` gives the width of a piece of text. Blanks at a break are
// dropped; a line feed at the very end adds no empty line.
std::vector<std::string> WrapText(const std::string& text, float width,
                                  const std::function<float(const std::string&)>& measure);

}  // namespace kit

#endif
