/*
 * Builds D-Bus messages byte by byte, in the order asked for. Writer appends values with their
 * padding, MessageBytes puts header fields and body together with it, and the functions below that
 * fill in the parts of particular bus messages. A body is written on its own first and then added
 * unchanged, so it must be made with the same byte order as the message around it.
 */
#include "MessageBytes.h"

namespace kit::test {
namespace {

// Padding is counted from the first byte this object holds, so a piece written on its own must
// later be placed at an offset that keeps its alignment.
class Writer {
public:
    explicit Writer(ByteOrder order) : fOrder(order) {}

    void Align(size_t alignment) {
        while (fBytes.size() % alignment != 0)
            fBytes += '\0';
    }
    void Byte(uint8_t value) { fBytes += static_cast<char>(value); }
    void Uint32(uint32_t value) {
        Align(4);
        for (int i = 0; i < 4; i++) {
            // For 0x01020304, big-endian shifts by 24, 16, 8, 0 and writes 01 02 03 04;
            // little-endian shifts by 0, 8, 16, 24 and writes 04 03 02 01.
            const int shift = fOrder == ByteOrder::Big ? 8 * (3 - i) : 8 * i;
            Byte(static_cast<uint8_t>(value >> shift));
        }
    }
    void String(const std::string& text) {
        // The length leaves out the closing NUL: ":1.0" is written as 4, four characters and a
        // NUL, 9 bytes in all.
        Uint32(static_cast<uint32_t>(text.size()));
        fBytes += text;
        Byte(0);
    }
    void Signature(const std::string& text) {
        // Unlike a string's, this length is a single byte and needs no alignment; a text over 255
        // characters would not fit it.
        Byte(static_cast<uint8_t>(text.size()));
        fBytes += text;
        Byte(0);
    }
    void Raw(const std::string& bytes) { fBytes += bytes; }
    std::string& Bytes() { return fBytes; }

private:
    ByteOrder fOrder;
    std::string fBytes;
};

const char kBusName[] = "org.freedesktop.DBus";

}  // namespace

std::string MessageBytes(ByteOrder order, const MessageParts& parts) {
    Writer fields(order);
    // The fixed header comes first, so that alignment counts from the message's start.
    fields.Raw(std::string(16, '\0'));
    if (parts.replySerial != 0) {
        // Each header field is a struct and starts at a multiple of 8. The padding goes in front
        // of a field, so none follows the last one and it stays out of the length.
        fields.Align(8);
        fields.Byte(kFieldReplySerial);
        fields.Signature("u");
        fields.Uint32(parts.replySerial);
    }
    for (const auto& [code, value] : parts.stringFields) {
        fields.Align(8);
        fields.Byte(code);
        // A path has the type "o" on the wire, though it is laid out just like a string.
        fields.Signature(code == kFieldPath ? "o" : "s");
        fields.String(value);
    }
    if (!parts.signature.empty()) {
        fields.Align(8);
        fields.Byte(kFieldSignature);
        fields.Signature("g");
        fields.Signature(parts.signature);
    }
    // Counts from the end of the fixed header to the end of the last field. In a BooleanReply the
    // fields run from 16 to 47, which gives 31.
    const size_t fieldsLength = fields.Bytes().size() - 16;

    // A second writer is needed because the fixed header holds the length of the fields, known
    // only once they are written.
    Writer message(order);
    message.Byte(order == ByteOrder::Big ? 'B' : 'l');
    message.Byte(parts.type);
    // Byte 2 holds the flags, none set, and byte 3 the protocol version, 1.
    message.Byte(0);
    message.Byte(1);
    message.Uint32(static_cast<uint32_t>(parts.body.size()));
    message.Uint32(parts.serial);
    message.Uint32(static_cast<uint32_t>(fieldsLength));
    // Exactly 16 bytes have been written by now, so the fields land at the offsets they were
    // padded for.
    message.Raw(fields.Bytes().substr(16));
    // The body starts at a multiple of 8; this padding is counted neither in the field length nor
    // in the body length.
    message.Align(8);
    message.Raw(parts.body);
    return message.Bytes();
}

std::string VariantBooleanBody(ByteOrder order, bool value) {
    // Three bytes of signature, one of padding, then the value at offset 4: 8 bytes. The padding
    // still fits inside the message because the body starts at a multiple of 8.
    Writer body(order);
    body.Signature("b");
    body.Uint32(value ? 1 : 0);
    return body.Bytes();
}

std::string StringBody(ByteOrder order, const std::string& text) {
    Writer body(order);
    body.String(text);
    return body.Bytes();
}

std::string BooleanReply(ByteOrder order, uint32_t serial, uint32_t replySerial, bool value) {
    return MessageBytes(order, {.type = 2,
                                .serial = serial,
                                .replySerial = replySerial,
                                .stringFields = {{kFieldSender, ":1.0"}},
                                .signature = "v",
                                .body = VariantBooleanBody(order, value)});
}

std::string ServiceUnknownReply(ByteOrder order, uint32_t serial, uint32_t replySerial) {
    return MessageBytes(
        order, {.type = 3,
                .serial = serial,
                .replySerial = replySerial,
                .stringFields = {{kFieldErrorName, "org.freedesktop.DBus.Error.ServiceUnknown"},
                                 {kFieldSender, kBusName}},
                .signature = "s",
                .body = StringBody(
                    order, "The name org.a11y.Bus was not provided by any .service files")});
}

std::string HelloReply(ByteOrder order, uint32_t serial, uint32_t replySerial) {
    return MessageBytes(order, {.type = 2,
                                .serial = serial,
                                .replySerial = replySerial,
                                .stringFields = {{kFieldSender, kBusName}},
                                .signature = "s",
                                .body = StringBody(order, ":1.7")});
}

// Leaves replySerial at its default of 0, so MessageBytes writes no reply serial field.
std::string NameAcquired(ByteOrder order, uint32_t serial) {
    return MessageBytes(order, {.type = 4,
                                .serial = serial,
                                .stringFields = {{kFieldPath, "/org/freedesktop/DBus"},
                                                 {kFieldInterface, kBusName},
                                                 {kFieldMember, "NameAcquired"},
                                                 {kFieldSender, kBusName}},
                                .signature = "s",
                                .body = StringBody(order, ":1.7")});
}

}  // namespace kit::test
