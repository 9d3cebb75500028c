// Which application signatures the application accepts.
#include "app/AppSignature.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SignatureCase {
    std::string signature;
    bool valid;
};

class AppSignatureTest : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(AppSignatureTest, AcceptsOnlyVendorApplicationTypes) {
    EXPECT_EQ(kit::IsApplicationSignature(GetParam().signature.c_str()), GetParam().valid)
        << GetParam().signature;
}

// The prefix "application/x-vnd." is matched in any letter case and must be followed by a name
// without spaces or slashes. It has 18 characters, so the last two cases probe the limit: 18 + 221
// = 239 is accepted, 18 + 222 = 240 is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppSignatureTest,
    ::testing::Values(SignatureCase{"application/x-vnd.Example", true},
                      SignatureCase{"Application/X-VND.Some-App_2", true},
                      SignatureCase{"application/x-vnd.", false},
                      SignatureCase{"application/Example", false},
                      SignatureCase{"text/x-vnd.Example", false},
                      SignatureCase{"application/x-vnd.Exam ple", false},
                      SignatureCase{"application/x-vnd.Exam/ple", false}, SignatureCase{"", false},
                      SignatureCase{"application/x-vnd." + std::string(221, 'a'), true},
                      SignatureCase{"application/x-vnd." + std::string(222, 'a'), false}));

// Apart from the table, because SignatureCase holds a std::string, which cannot stand for a null
// pointer.
TEST(AppSignatureNullTest, RejectsNull) {
    EXPECT_FALSE(kit::IsApplicationSignature(nullptr));
}

}  // namespace
