/*
 * Builds the method calls sent to the bus, and checks and reads the messages that come back.
 * MarshalDBusCall lays a call out through Writer and fills in the two lengths once what they count
 * is written. On the way in, DBusMessageSize tells from the first 16 bytes how many the message
 * takes, and ParseDBusMessage accepts exactly that many and reads them through Reader.
 * VariantBoolean then reads the body of a parsed message in the byte order the message came in.
 */
#include "accessibility/DBusMessage.h"

#include <cstring>

namespace kit {
namespace {

// The fixed start of every message: byte order, type, flags, version, body
// length, serial, and the length of the header field array that follows.
constexpr size_t kFixedHeaderSize = 16;
constexpr uint8_t kProtocolVersion = 1;

// Header fields, by their codes.
enum HeaderField : uint8_t {
    kPath = 1,
    kInterface = 2,
    kMember = 3,
    kReplySerial = 5,
    kDestination = 6,
    kSignature = 8,
};

// Rounds up to a multiple of `alignment`: with 8, 13 becomes 20 / 8 * 8 = 16, and 16 stays 16.
size_t Aligned(size_t offset, size_t alignment) {
    return (offset + alignment - 1) / alignment * alignment;
}

// Builds a message from its first byte, so the size of fBytes is also the offset that alignment
// counts from. Numbers are written lowest byte first on any host, matching the 'l' that
// MarshalDBusCall starts with.
class Writer {
public:
    void Align(size_t alignment) { fBytes.resize(Aligned(fBytes.size(), alignment), '\0'); }
    void Byte(uint8_t value) { fBytes += static_cast<char>(value); }
    void Uint32(uint32_t value) {
        Align(4);
        for (int i = 0; i < 4; i++)
            Byte(static_cast<uint8_t>(value >> (8 * i)));
    }
    // Overwrites four bytes already written, so `offset` must come from an earlier Size() with a
    // Uint32 put there.
    void PutUint32At(size_t offset, uint32_t value) {
        for (int i = 0; i < 4; i++)
            fBytes[offset + i] = static_cast<char>(value >> (8 * i));
    }
    void String(const std::string& text) {
        Uint32(static_cast<uint32_t>(text.size()));
        fBytes += text;
        Byte(0);
    }
    // Unlike a string's, a signature's length is a single byte and needs no alignment.
    void Signature(const std::string& text) {
        Byte(static_cast<uint8_t>(text.size()));
        fBytes += text;
        Byte(0);
    }
    // A header field: a struct of its code and a variant.
    void Field(HeaderField code, char type, const std::string& value) {
        Align(8);
        Byte(code);
        // Code, length 1, type and NUL make four bytes, so a string's length follows without
        // padding.
        Signature(std::string(1, type));
        if (type == 'g') {
            Signature(value);
        } else {
            String(value);
        }
    }
    size_t Size() const { return fBytes.size(); }
    std::string Bytes() && { return std::move(fBytes); }

private:
    std::string fBytes;
};

// Reads values at their alignment, never past the end it was given. Offsets
// count from the start of the message, as alignment does.
class Reader {
public:
    Reader(std::string_view bytes, bool bigEndian) : fBytes(bytes), fBigEndian(bigEndian) {}

    size_t Offset() const { return fOffset; }
    bool AtEnd() const { return fOffset == fBytes.size(); }

    // Padding must be there, and zero.
    bool Align(size_t alignment) {
        // May stop partway through the padding on failure; the callers give up on the whole
        // message then.
        const size_t next = Aligned(fOffset, alignment);
        if (next > fBytes.size())
            return false;
        for (; fOffset < next; fOffset++) {
            if (fBytes[fOffset] != '\0')
                return false;
        }
        return true;
    }
    bool Skip(size_t count) {
        if (count > fBytes.size() - fOffset)
            return false;
        fOffset += count;
        return true;
    }
    bool Byte(uint8_t* value) {
        if (fOffset >= fBytes.size())
            return false;
        *value = static_cast<uint8_t>(fBytes[fOffset++]);
        return true;
    }
    bool Uint32(uint32_t* value) {
        if (!Align(4) || fBytes.size() - fOffset < 4)
            return false;
        *value = 0;
        for (int i = 0; i < 4; i++) {
            const uint32_t byte = static_cast<uint8_t>(fBytes[fOffset + i]);
            *value |= byte << (fBigEndian ? 8 * (3 - i) : 8 * i);
        }
        fOffset += 4;
        return true;
    }
    bool String(std::string* text) {
        uint32_t length = 0;
        return Uint32(&length) && Text(length, text);
    }
    bool Signature(std::string* text) {
        uint8_t length = 0;
        return Byte(&length) && Text(length, text);
    }

private:
    // `length` bytes with no NUL among them, then a NUL.
    bool Text(size_t length, std::string* text) {
        // An equal length is refused too, since the closing NUL needs a byte: with 4 bytes left, 3
        // is the longest text.
        if (length >= fBytes.size() - fOffset)
            return false;
        const std::string_view found = fBytes.substr(fOffset, length);
        if (found.find('\0') != std::string_view::npos || fBytes[fOffset + length] != '\0')
            return false;
        text->assign(found);
        fOffset += length + 1;
        return true;
    }

    std::string_view fBytes;
    bool fBigEndian;
    // Never passes the size of fBytes, so the subtractions that find what is left cannot wrap.
    size_t fOffset = 0;
};

// Skips a value of the single basic type `type`: all that header fields hold.
bool SkipBasicValue(Reader& reader, char type) {
    std::string text;
    switch (type) {
        case 'y':
            return reader.Skip(1);
        case 'n':
        case 'q':
            return reader.Align(2) && reader.Skip(2);
        case 'b':
        case 'i':
        case 'u':
        case 'h':
            return reader.Align(4) && reader.Skip(4);
        case 'x':
        case 't':
        case 'd':
            return reader.Align(8) && reader.Skip(8);
        case 's':
        case 'o':
            return reader.String(&text);
        case 'g':
            return reader.Signature(&text);
        default:
            // Containers such as arrays end up here, and the whole message is refused.
            return false;
    }
}

bool ReadHeaderFields(Reader& reader, size_t end, DBusMessage* message) {
    while (reader.Offset() < end) {
        uint8_t code = 0;
        std::string type;
        if (!reader.Align(8) || !reader.Byte(&code) || !reader.Signature(&type) || type.size() != 1)
            return false;
        bool read = false;
        if (code == kReplySerial) {
            // A zero is refused because replySerial uses 0 for a message that answers no call.
            read = type == "u" && reader.Uint32(&message->replySerial) && message->replySerial != 0;
        } else if (code == kSignature) {
            read = type == "g" && reader.Signature(&message->signature);
        } else {
            read = SkipBasicValue(reader, type[0]);
        }
        if (!read)
            return false;
    }
    // The reader spans the whole message, so a last field can run past `end` into the body without
    // a read failing. This comparison catches that.
    return reader.Offset() == end;
}

}  // namespace

std::string MarshalDBusCall(const DBusCall& call, uint32_t serial) {
    Writer writer;
    writer.Byte('l');
    writer.Byte(static_cast<uint8_t>(DBusMessageType::MethodCall));
    writer.Byte(0);  // flags
    writer.Byte(kProtocolVersion);
    const size_t bodyLengthAt = writer.Size();
    writer.Uint32(0);
    writer.Uint32(serial);
    const size_t fieldsLengthAt = writer.Size();
    writer.Uint32(0);

    writer.Field(kPath, 'o', call.path);
    writer.Field(kInterface, 's', call.interface);
    writer.Field(kMember, 's', call.member);
    writer.Field(kDestination, 's', call.destination);
    // One 's' per argument, so two give "ss". A call without arguments has no body and no
    // signature field.
    if (!call.arguments.empty())
        writer.Field(kSignature, 'g', std::string(call.arguments.size(), 's'));
    // Taken before the padding to 8, which the length leaves out; DBusMessageSize adds it back
    // when reading.
    writer.PutUint32At(fieldsLengthAt, static_cast<uint32_t>(writer.Size() - kFixedHeaderSize));

    writer.Align(8);
    const size_t bodyStart = writer.Size();
    for (const std::string& argument : call.arguments)
        writer.String(argument);
    writer.PutUint32At(bodyLengthAt, static_cast<uint32_t>(writer.Size() - bodyStart));
    return std::move(writer).Bytes();
}

std::optional<size_t> DBusMessageSize(std::string_view received) {
    if (received.empty())
        return 0;
    // The first byte alone decides this, so garbage is refused without waiting for a full header.
    if (received[0] != 'l' && received[0] != 'B')
        return std::nullopt;
    if (received.size() < kFixedHeaderSize)
        return 0;
    Reader reader(received.substr(0, kFixedHeaderSize), received[0] == 'B');
    uint8_t version = 0;
    uint32_t bodyLength = 0;
    uint32_t serial = 0;
    uint32_t fieldsLength = 0;
    if (!reader.Skip(3) || !reader.Byte(&version) || !reader.Uint32(&bodyLength) ||
        !reader.Uint32(&serial) || !reader.Uint32(&fieldsLength))
        return std::nullopt;
    // Each length is bounded before they are added, so the sum cannot overflow; the total still
    // needs its own check below.
    if (version != kProtocolVersion || bodyLength > kMaxDBusMessageSize ||
        fieldsLength > kMaxDBusMessageSize)
        return std::nullopt;
    // With 109 bytes of fields and 9 of body: 125 rounds up to 128, and the size is 137.
    const size_t size = Aligned(kFixedHeaderSize + fieldsLength, 8) + bodyLength;
    if (size > kMaxDBusMessageSize)
        return std::nullopt;
    return size;
}

std::optional<DBusMessage> ParseDBusMessage(std::string_view bytes) {
    const std::optional<size_t> size = DBusMessageSize(bytes);
    // Refuses an incomplete header, a cut-off message and trailing bytes alike. Past this point
    // bytes[0] exists.
    if (!size || *size == 0 || *size != bytes.size())
        return std::nullopt;

    DBusMessage message;
    message.bigEndian = bytes[0] == 'B';
    Reader reader(bytes, message.bigEndian);
    uint32_t bodyLength = 0;
    uint32_t fieldsLength = 0;
    if (!reader.Skip(1) || !reader.Byte(&message.type) || !reader.Skip(2) ||
        !reader.Uint32(&bodyLength) || !reader.Uint32(&message.serial) ||
        !reader.Uint32(&fieldsLength))
        return std::nullopt;
    if (message.type == 0 || message.serial == 0)
        return std::nullopt;
    if (!ReadHeaderFields(reader, kFixedHeaderSize + fieldsLength, &message) || !reader.Align(8))
        return std::nullopt;
    // The fixed header's lengths add up to the size, so the body is what is left.
    message.body.assign(bytes.substr(reader.Offset()));
    // A body needs a signature to say what it holds; a signature with an empty body passes.
    if (message.body.size() != bodyLength || (bodyLength > 0 && message.signature.empty()))
        return std::nullopt;
    return message;
}

// Does not look at the message's type, so a caller that wants a reply checks that itself.
std::optional<bool> VariantBoolean(const DBusMessage& message) {
    if (message.signature != "v")
        return std::nullopt;
    // The body starts at an offset aligned to 8, so aligning within it is the same.
    Reader reader(message.body, message.bigEndian);
    std::string type;
    uint32_t value = 0;
    // A boolean takes four bytes and may only be 0 or 1. In little-endian, 01 'b' 00, one zero of
    // padding, then 01 00 00 00 reads as true; a byte more and AtEnd fails.
    if (!reader.Signature(&type) || type != "b" || !reader.Uint32(&value) || !reader.AtEnd() ||
        value > 1)
        return std::nullopt;
    return value == 1;
}

}  // namespace kit
