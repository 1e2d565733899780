// Encoding and decoding of the archive's values, with bounds checks on every read.
#include "platform/Archive.h"

#include <utility>

namespace {
constexpr std::uint32_t kByteEscape = 0xFF;     // a longer length follows
constexpr std::uint32_t kWordEscape = 0xFFFF;   // a 32-bit length follows
constexpr std::uint32_t kLongestWord = 0xFFFD;  // longest length held in 16 bits
}  // namespace

Archive::Archive(std::vector<std::uint8_t> data) : storing(false), bytes(std::move(data)) {}

void Archive::WriteUnsigned(std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void Archive::WriteInt(std::int32_t value) {
    WriteUnsigned(static_cast<std::uint32_t>(value), 4);
}

void Archive::WriteBool(bool value) {
    WriteInt(value ? 1 : 0);
}

void Archive::WriteString(std::string_view text) {
    const auto length = static_cast<std::uint32_t>(text.size());
    if (length < kByteEscape) {
        WriteUnsigned(length, 1);
    } else if (length <= kLongestWord) {
        WriteUnsigned(kByteEscape, 1);
        WriteUnsigned(length, 2);
    } else {
        WriteUnsigned(kByteEscape, 1);
        WriteUnsigned(kWordEscape, 2);
        WriteUnsigned(length, 4);
    }
    bytes.insert(bytes.end(), text.begin(), text.end());
}

void Archive::Fail() {
    failed = true;
    position = bytes.size();
}

std::uint32_t Archive::ReadUnsigned(int size) {
    if (failed || bytes.size() - position < static_cast<std::size_t>(size)) {
        Fail();
        return 0;
    }
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value |= static_cast<std::uint32_t>(bytes[position++]) << (8 * i);
    return value;
}

std::int32_t Archive::ReadInt() {
    return static_cast<std::int32_t>(ReadUnsigned(4));
}

bool Archive::ReadBool() {
    return ReadInt() == 1;
}

std::string Archive::ReadString() {
    std::uint32_t length = ReadUnsigned(1);
    if (length == kByteEscape) {
        length = ReadUnsigned(2);
        // 65534 never stands for a length (the framework marks wide strings with it).
        if (length == kLongestWord + 1) Fail();
        if (length == kWordEscape) length = ReadUnsigned(4);
    }
    // The length is checked against the bytes left before anything is allocated.
    if (failed || bytes.size() - position < length) {
        Fail();
        return {};
    }
    std::string text(bytes.begin() + static_cast<std::ptrdiff_t>(position),
                     bytes.begin() + static_cast<std::ptrdiff_t>(position + length));
    position += length;
    return text;
}
