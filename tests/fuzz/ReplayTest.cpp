// Replays a fuzz target's seed corpus and the inputs that once crashed it, as
// an ordinary test, so that every build checks them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

TEST(FuzzReplay, EveryKeptInputRunsClean) {
    int inputs = 0;
    for (const char* folder : {FUZZ_CORPUS, FUZZ_REGRESSIONS}) {
        if (!std::filesystem::is_directory(folder))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (!entry.is_regular_file())
                continue;
            SCOPED_TRACE(entry.path().string());
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
            EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0);
            inputs++;
        }
    }
    EXPECT_GT(inputs, 0) << "no seed inputs found in " << FUZZ_CORPUS;
}

}  // namespace
