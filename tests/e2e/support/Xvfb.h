// A private virtual X server for one test: Xvfb on the first free display,
// 1024 x 768 at 24 bits, no TCP. Stopped when the object goes.
#ifndef E2E_XVFB_H
#define E2E_XVFB_H

#include "ChildProcess.h"
#include "TempFolder.h"

#include <memory>
#include <string>

namespace e2e {

class Xvfb {
public:
    // Null, with the reason in `error`, when no server came up in time.
    static std::unique_ptr<Xvfb> Start(std::string* error = nullptr);
    ~Xvfb();

    // The DISPLAY value of the server, such as ":3".
    const std::string& Name() const { return fName; }

private:
    Xvfb() = default;

    kit::test::TempFolder fLogDir;
    std::unique_ptr<ChildProcess> fServer;
    std::string fName;
};

}  // namespace e2e

#endif
