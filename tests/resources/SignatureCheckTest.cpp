// An application says so when its signature is not its executable's own.
#include "ChildProcess.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace e2e {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SignatureCheck, WarnsOnlyWhenTheSignatureDiffers) {
    const struct {
        const char* signature;
        const char* warning;
    } cases[] = {
        {"application/x-vnd.Kit-Probe", ""},
        // MIME types ignore case.
        {"application/x-vnd.kit-probe", ""},
        {"application/x-vnd.Other",
         "signature_probe: the signature \"application/x-vnd.Other\" differs from the "
         "executable's \"application/x-vnd.Kit-Probe\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signature);
        kit::test::TempFolder folder;
        LaunchOptions options;
        options.argv = {SIGNATURE_PROBE, c.signature};
        // Without a display the probe stops right after the check.
        options.env["DISPLAY"] = std::nullopt;
        options.stderrPath = folder / "stderr";
        EXPECT_EQ(1, RunProgram(options, milliseconds(20000)));
        EXPECT_EQ(c.warning, ReadFile(folder / "stderr"));
    }
}

}  // namespace
}  // namespace e2e
