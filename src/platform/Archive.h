// A binary archive in the framework's format over an in-memory byte buffer: little-endian
// int32 values, booleans as int32 0/1 and length-prefixed byte strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Archive {
public:
    // A storing archive that starts empty.
    Archive() = default;
    // A loading archive over the given bytes.
    explicit Archive(std::vector<std::uint8_t> bytes);

    bool IsStoring() const { return storing; }
    bool IsLoading() const { return !storing; }

    void WriteInt(std::int32_t value);
    void WriteBool(bool value);  // 1 or 0
    // Length prefix: one byte below 255; byte 255 and a uint16 up to 65533; byte 255,
    // uint16 65535 and a uint32 beyond.
    void WriteString(std::string_view text);

    // Reading past the end, or a string longer than the bytes left, marks the archive
    // failed; from then on every read answers 0, false or the empty string.
    std::int32_t ReadInt();
    bool ReadBool();  // true only for the value 1
    std::string ReadString();

    bool Failed() const { return failed; }
    // The bytes written so far (storing) or being read (loading).
    const std::vector<std::uint8_t>& Bytes() const { return bytes; }
    std::size_t Position() const { return position; }

private:
    void WriteUnsigned(std::uint32_t value, int size);
    // Reads a little-endian value of size bytes, or fails when fewer are left.
    std::uint32_t ReadUnsigned(int size);
    void Fail();

    bool storing = true;
    bool failed = false;
    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;  // next byte to read
};
