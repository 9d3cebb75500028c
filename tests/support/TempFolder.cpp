#include "TempFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace kit::test {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kit-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    fPath = pattern;
}

TempFolder::~TempFolder() {
    std::error_code error;
    std::filesystem::remove_all(fPath, error);
}

}  // namespace kit::test
