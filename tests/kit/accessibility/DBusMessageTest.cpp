/*
 * Checks how D-Bus messages are written, measured and read back. One call goes through
 * MarshalDBusCall and back through ParseDBusMessage. The replies, errors and signals come from the
 * byte writer in kit::test, so the reader is also held against bytes its own side did not produce.
 * The corruption cases overwrite a known 56-byte reply at fixed offsets, and a separate test pins
 * that layout first. VariantBoolean is tried both on parsed replies and on messages filled in by
 * hand, where the body alone decides the result.
 */
#include "accessibility/DBusMessage.h"

#include "MessageBytes.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

using kit::DBusMessage;
using kit::DBusMessageSize;
using kit::ParseDBusMessage;
using kit::VariantBoolean;
using kit::test::ByteOrder;

// The last member holds the call's two string arguments, which is why the signature read back
// below is "ss".
const kit::DBusCall kGet = {"org.a11y.Bus",
                            "/org/a11y/bus",
                            "org.freedesktop.DBus.Properties",
                            "Get",
                            {"org.a11y.Status", "IsEnabled"}};

TEST(DBusMessage, ACallReadsBackAsSent) {
    const std::string bytes = kit::MarshalDBusCall(kGet, 7);
    // The size worked out from the header must equal the number of bytes written, since a reader
    // uses it to find where the next message starts.
    ASSERT_EQ(DBusMessageSize(bytes), bytes.size());
    const std::optional<DBusMessage> call = ParseDBusMessage(bytes);
    ASSERT_TRUE(call);
    EXPECT_EQ(call->type, 1);
    EXPECT_EQ(call->serial, 7u);
    EXPECT_EQ(call->replySerial, 0u);
    // The body below is 34 bytes: 4 + 15 + 1 = 20 for the first string, already a multiple of 4,
    // then 4 + 9 + 1 = 14 for the second.
    EXPECT_EQ(call->signature, "ss");
    // Two strings, each its length, its text and a NUL; the second aligned to 4.
    EXPECT_EQ(call->body, std::string("\x0f\0\0\0org.a11y.Status\0"
                                      "\x09\0\0\0IsEnabled\0",
                                      34));
}

class EitherByteOrder : public ::testing::TestWithParam<ByteOrder> {};

// Type 2 is a method return, 3 an error and 4 a signal; each is read in both byte orders.
TEST_P(EitherByteOrder, RepliesAreRead) {
    for (const bool value : {false, true}) {
        // Each byte of the two serials differs, so a read in the wrong order shows: 0x01020304
        // would come back as 0x04030201.
        const std::string bytes =
            kit::test::BooleanReply(GetParam(), 0x01020304, 0x0a0b0c0d, value);
        const std::optional<DBusMessage> reply = ParseDBusMessage(bytes);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->type, 2);
        EXPECT_EQ(reply->serial, 0x01020304u);
        EXPECT_EQ(reply->replySerial, 0x0a0b0c0du);
        EXPECT_EQ(VariantBoolean(*reply), value);
    }
    // An error is a well-formed message and must parse, but its body is a string, so asking it for
    // a boolean gives nothing rather than false.
    const std::optional<DBusMessage> error =
        ParseDBusMessage(kit::test::ServiceUnknownReply(GetParam(), 9, 3));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->type, 3);
    EXPECT_EQ(error->replySerial, 3u);
    EXPECT_EQ(VariantBoolean(*error), std::nullopt);

    // A signal answers no call and carries no reply serial field; the reader reports that as 0,
    // which no real reply may use.
    const std::optional<DBusMessage> signal =
        ParseDBusMessage(kit::test::NameAcquired(GetParam(), 4));
    ASSERT_TRUE(signal);
    EXPECT_EQ(signal->type, 4);
    EXPECT_EQ(signal->replySerial, 0u);
}

// However a message is cut, its size is told only once the fixed header is
// in, it is the whole message's, and the cut message is not read.
TEST_P(EitherByteOrder, ACutMessageIsNeverRead) {
    const std::string whole = kit::test::NameAcquired(GetParam(), 4);
    for (size_t size = 0; size < whole.size(); size++) {
        const std::string cut = whole.substr(0, size);
        SCOPED_TRACE(size);
        // Zero stands for "not known yet": the lengths needed for the sum lie in the first 16
        // bytes. From 16 on the full size is told, although the rest has not arrived.
        EXPECT_EQ(DBusMessageSize(cut), size < 16 ? 0 : whole.size());
        EXPECT_EQ(ParseDBusMessage(cut), std::nullopt);
    }
    // One byte too many is refused as well, so a caller must cut a stream at DBusMessageSize
    // before parsing.
    EXPECT_EQ(ParseDBusMessage(whole + '\0'), std::nullopt);
}

// Runs each EitherByteOrder test twice, once per order.
INSTANTIATE_TEST_SUITE_P(Messages, EitherByteOrder,
                         ::testing::Values(ByteOrder::Little, ByteOrder::Big),
                         [](const auto& info) {
                             // GoogleTest builds the test's name from this, so it must be unique
                             // and hold only letters, digits and underscores.
                             return info.param == ByteOrder::Big ? "Big" : "Little";
                         });

// A little-endian reply with one corruption.
struct Corruption {
    // Ends up in the test's name, so it has to be a plain word, different for each case.
    const char* name;
    std::string bytes;
};

// GoogleTest finds this by argument lookup and prints the name when a case fails, rather than a
// dump of the struct's bytes.
void PrintTo(const Corruption& c, std::ostream* os) {
    *os << c.name;
}

// Serial 5, reply serial 2, value true. The offsets used by the corruptions hold for just these
// parts: another sender or signature length would move them.
std::string Reply() {
    return kit::test::BooleanReply(ByteOrder::Little, 5, 2, true);
}
// The reply, with `bytes` written over it at `offset`.
std::string Patched(size_t offset, const std::string& bytes) {
    // As many bytes are replaced as are written, so the reply stays 56 bytes long as long as the
    // patch ends within it. A patch with a NUL in it needs an explicit length, or the literal
    // would end there.
    std::string reply = Reply();
    reply.replace(offset, bytes.size(), bytes);
    return reply;
}
// The reply's header fields: reply serial at 16 (code, "u", padding, value
// at 20), sender at 24 (code, "s", length at 28, ":1.0" and NUL, padding),
// signature at 40 (code, "g", length 1 at 44, "v", NUL), padding to 48, then
// the body.
TEST(DBusMessage, TheRepliesOfTheCorruptionsAreLaidOutAsTheyAssume) {
    const std::string reply = Reply();
    ASSERT_EQ(reply.size(), 56u);
    EXPECT_EQ(reply.substr(16, 4), std::string("\x05\x01u\0", 4));
    EXPECT_EQ(reply.substr(24, 9), std::string("\x07\x01s\0\x04\0\0\0:", 9));
    EXPECT_EQ(reply.substr(40, 7), std::string("\x08\x01g\0\x01v\0", 7));
    // The literal is split after \x01 because "b" is a hex digit and would otherwise be taken into
    // the escape, giving \x01b.
    EXPECT_EQ(reply.substr(48), std::string("\x01"
                                            "b\0\0\x01\0\0\0",
                                            8));
    ASSERT_TRUE(ParseDBusMessage(reply));
}

class CorruptMessage : public ::testing::TestWithParam<Corruption> {};

// Each lies about a length, a type or padding; none may be read.
TEST_P(CorruptMessage, IsRefused) {
    // Tried in two ways: cut to the size the header claims, as a stream reader would do, and
    // whole. The first is skipped when the claimed size is unknown or more than the bytes there
    // are.
    const std::string& bytes = GetParam().bytes;
    const std::optional<size_t> size = DBusMessageSize(bytes);
    if (size && *size > 0 && *size <= bytes.size()) {
        EXPECT_EQ(ParseDBusMessage(bytes.substr(0, *size)), std::nullopt);
    }
    EXPECT_EQ(ParseDBusMessage(bytes), std::nullopt);
}

// The sound reply has a field length of 31 (16 to 47) and a body length of 8. A body length of 9
// claims 48 + 9 = 57 bytes, one more than sent. A field length of 0x1a = 26 ends at 42, inside the
// signature field at 40, yet still pads to 48 and leaves the total at 56, so the size alone cannot
// reveal it. With 0x28 = 40 the fields would end at 56, past the body's start.
INSTANTIATE_TEST_SUITE_P(
    Replies, CorruptMessage,
    ::testing::Values(Corruption{"UnknownByteOrder", Patched(0, "L")},
                      Corruption{"TypeZero", Patched(1, std::string(1, '\0'))},
                      Corruption{"OtherVersion", Patched(3, "\x02")},
                      Corruption{"BodyLongerThanSent", Patched(4, "\x09")},
                      Corruption{"SerialZero", Patched(8, std::string(4, '\0'))},
                      Corruption{"HugeBody", Patched(4, std::string("\0\0\x10\0", 4))},
                      Corruption{"HugeHeader", Patched(12, std::string("\0\0\x10\0", 4))},
                      Corruption{"HeaderEndsInsideAField", Patched(12, "\x1a")},
                      Corruption{"HeaderRunsIntoTheBody", Patched(12, "\x28")},
                      Corruption{"ReplySerialOfAnotherType", Patched(18, "s")},
                      Corruption{"ReplySerialZero", Patched(20, std::string("\0", 1))},
                      Corruption{"FieldPaddingNotZero", Patched(37, "x")},
                      Corruption{"BodyPaddingNotZero", Patched(47, "x")},
                      Corruption{"StringPastTheHeader", Patched(28, "\x40")},
                      Corruption{"StringPastTheMessage",
                                 Patched(28, std::string("\xff\xff\xff\x7f", 4))},
                      Corruption{"StringWithoutItsNul", Patched(36, "x")},
                      Corruption{"SignatureLengthPastTheHeader", Patched(44, "\x20")},
                      Corruption{"FieldOfAContainerType", Patched(26, "a")},
                      Corruption{"FieldSignatureOfTwoTypes", Patched(25, "\x02")}),
    [](const auto& info) { return std::string(info.param.name); });

struct BodyCase {
    const char* name;
    std::string signature;
    std::string body;
};

void PrintTo(const BodyCase& c, std::ostream* os) {
    *os << c.name;
}

class NotAVariantBoolean : public ::testing::TestWithParam<BodyCase> {};

// The message is filled in without the parser, so VariantBoolean has to check the body by itself.
// Type and serials are those of a good reply, leaving signature and body as the cause of a
// refusal.
TEST_P(NotAVariantBoolean, HasNoValue) {
    DBusMessage reply;
    reply.type = 2;
    reply.serial = 5;
    reply.replySerial = 2;
    reply.signature = GetParam().signature;
    reply.body = GetParam().body;
    EXPECT_EQ(VariantBoolean(reply), std::nullopt);
}

// The accepted form is 8 bytes: length 1, "b", NUL, one zero of padding, then a 32-bit 0 or 1.
// Each case breaks one part of it, such as the value 2, a body cut to 6 bytes, a ninth byte, or
// "x" as the padding at offset 3.
INSTANTIATE_TEST_SUITE_P(
    Bodies, NotAVariantBoolean,
    ::testing::Values(BodyCase{"PlainBoolean", "b", std::string("\x01\0\0\0", 4)},
                      BodyCase{"VariantString", "v", std::string("\x01s\0\0\x01\0\0\0x\0", 10)},
                      BodyCase{"NotZeroOrOne", "v",
                               std::string("\x01"
                                           "b\0\0\x02\0\0\0",
                                           8)},
                      BodyCase{"Cut", "v",
                               std::string("\x01"
                                           "b\0\0\x01\0",
                                           6)},
                      BodyCase{"TrailingBytes", "v",
                               std::string("\x01"
                                           "b\0\0\x01\0\0\0\0",
                                           9)},
                      BodyCase{"PaddingNotZero", "v",
                               std::string("\x01"
                                           "b\0x\x01\0\0\0",
                                           8)},
                      BodyCase{"Empty", "v", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Code 200 has no meaning to the reader, but its type tells how long it is. The signature field
// comes after it, so "v" is found only if the skip ends at exactly the right byte.
TEST(DBusMessage, UnknownFieldsOfBasicTypesAreSkipped) {
    const std::string bytes = kit::test::MessageBytes(
        ByteOrder::Big,
        {.type = 2,
         .serial = 5,
         .replySerial = 2,
         .stringFields = {{200, "a field of tomorrow"}, {kit::test::kFieldDestination, ":1.7"}},
         .signature = "v",
         .body = kit::test::VariantBooleanBody(ByteOrder::Big, true)});
    const std::optional<DBusMessage> reply = ParseDBusMessage(bytes);
    ASSERT_TRUE(reply);
    EXPECT_EQ(VariantBoolean(*reply), true);
}

}  // namespace
