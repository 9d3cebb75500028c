// Messages as a bus sends them, in either byte order, written out field by
// field for the tests to send, corrupt and read back.
#ifndef KIT_TEST_MESSAGE_BYTES_H
#define KIT_TEST_MESSAGE_BYTES_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kit::test {

enum class ByteOrder { Little, Big };

// Header field codes a bus uses.
enum : uint8_t {
    kFieldPath = 1,
    kFieldInterface = 2,
    kFieldMember = 3,
    kFieldErrorName = 4,
    kFieldReplySerial = 5,
    kFieldDestination = 6,
    kFieldSender = 7,
    kFieldSignature = 8,
};

struct MessageParts {
    uint8_t type = 2;  // a method return
    uint32_t serial = 1;
    uint32_t replySerial = 0;  // 0: no such field
    // Other fields with a string value (sender, error name, ...), in order.
    std::vector<std::pair<uint8_t, std::string>> stringFields;
    std::string signature;  // none when empty
    std::string body;       // already in the message's byte order
};

std::string MessageBytes(ByteOrder order, const MessageParts& parts);

// Bodies.
std::string VariantBooleanBody(ByteOrder order, bool value);
std::string StringBody(ByteOrder order, const std::string& text);

// What Properties.Get answers for a boolean property.
std::string BooleanReply(ByteOrder order, uint32_t serial, uint32_t replySerial, bool value);
// What the bus answers for a call to a name nobody owns.
std::string ServiceUnknownReply(ByteOrder order, uint32_t serial, uint32_t replySerial);
// The bus's reply to Hello, and the signal that follows it.
std::string HelloReply(ByteOrder order, uint32_t serial, uint32_t replySerial);
std::string NameAcquired(ByteOrder order, uint32_t serial);

}  // namespace kit::test

#endif
