// A fresh folder under $TMPDIR (or /tmp), removed with everything in it when
// the object goes.
#ifndef E2E_TEMP_DIR_H
#define E2E_TEMP_DIR_H

#include <string>

namespace e2e {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return fPath; }
    // The path of `name` inside the folder.
    std::string operator/(const std::string& name) const { return fPath + "/" + name; }

private:
    std::string fPath;
};

}  // namespace e2e

#endif
