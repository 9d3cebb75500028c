/*
 * Creates the application once the offscreen setup is done and destroys it before that teardown.
 */
#include "AppTest.h"

namespace kit::test {

void AppTest::SetUp() {
    OffscreenTest::SetUp();
    fApp = std::make_unique<BApplication>(kSignature);
}

void AppTest::TearDown() {
    fApp.reset();
    OffscreenTest::TearDown();
}

}  // namespace kit::test
