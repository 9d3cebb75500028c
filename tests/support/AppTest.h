// OffscreenTest with an application: be_app exists for the whole test (its
// loop does not run: windows run on their own threads). Windows still open at
// the end are quit and joined with the application in TearDown(), so what
// they use (a log, say) must outlive it: make it a member of the fixture.
#ifndef KIT_TEST_APP_TEST_H
#define KIT_TEST_APP_TEST_H

#include "OffscreenTest.h"

#include <Application.h>

#include <memory>

namespace kit::test {

class AppTest : public OffscreenTest {
protected:
    static constexpr const char* kSignature = "application/x-vnd.Kit-Test";

    void SetUp() override;
    void TearDown() override;

    BApplication* App() { return fApp.get(); }

private:
    std::unique_ptr<BApplication> fApp;
};

}  // namespace kit::test

#endif
