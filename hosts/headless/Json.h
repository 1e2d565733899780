// A small JSON writer for the driver's output: strings, numbers, arrays and objects.
#pragma once

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <version>

#include "platform/TextCodec.h"

// The text as a JSON string, quotes included; malformed UTF-8 becomes U+FFFD.
inline std::string JsonString(std::string_view raw) {
    // Malformed sequences are replaced before the loop, which then works byte by byte: no escape
    // test matches a byte of 0x80 or above, so multi-byte characters pass through the last branch
    // unchanged.
    const std::string text = ValidUtf8(raw);
    std::string out = "\"";
    for (const char ch : text) {
        // Where plain char is signed, a byte of 0x80 or above compares as negative and would pass
        // the test for control characters below. The unsigned copy keeps UTF-8 bytes out of that
        // branch.
        const auto c = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (ch == '\n') {
            out += "\\n";
        } else if (ch == '\r') {
            out += "\\r";
        } else if (ch == '\t') {
            out += "\\t";
        } else if (c < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

// The shortest text that reads back as the same number.
inline std::string JsonNumber(double v) {
    std::array<char, 32> buffer{};
#if defined(__cpp_lib_to_chars)
    // to_chars writes no terminating zero, so the text ends at result.ptr. The shortest form of a
    // double has at most 24 characters and fits the buffer.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
    return std::string(buffer.data(), result.ptr);
#else
    // A library without floating-point to_chars (emscripten's).
    for (int precision = 1; precision <= 17; ++precision) {
        // Adds significant digits until the text parses back to v: 0.25 prints as "0.2" at
        // precision 1, fails, and stops at precision 2. Seventeen digits are enough for any finite
        // double.
        std::snprintf(buffer.data(), buffer.size(), "%.*g", precision, v);
        if (std::strtod(buffer.data(), nullptr) == v) break;
    }
    return std::string(buffer.data());
#endif
}

// Builds one JSON object or array at a time; values are appended with their separators.
class JsonWriter {
public:
    JsonWriter& BeginObject() { return Open('{'); }
    JsonWriter& EndObject() { return Close('}'); }
    JsonWriter& BeginArray() { return Open('['); }
    JsonWriter& EndArray() { return Close(']'); }

    JsonWriter& Key(std::string_view key) {
        // The comma belongs before the key, not between key and value. needComma_ may still be set
        // from the previous member, so afterKey_ makes the next Separate() skip the comma once.
        Separate();
        text_ += JsonString(key);
        text_ += ':';
        afterKey_ = true;
        return *this;
    }
    JsonWriter& Value(long long v) { return Raw(std::to_string(v)); }
    JsonWriter& Value(int v) { return Raw(std::to_string(v)); }
    JsonWriter& Value(bool v) { return Raw(v ? "true" : "false"); }
    JsonWriter& Value(double v) { return Raw(JsonNumber(v)); }
    JsonWriter& Value(std::string_view v) { return Raw(JsonString(v)); }
    // Without this overload a string literal would pick Value(bool), since pointer to bool is a
    // standard conversion and ranks above the one to string_view. The pointer must not be null.
    JsonWriter& Value(const char* v) { return Value(std::string_view(v)); }
    JsonWriter& Value(const std::string& v) { return Value(std::string_view(v)); }

    template <typename Range>
    JsonWriter& Array(const Range& values) {
        BeginArray();
        for (const auto& v : values) Value(v);
        return EndArray();
    }

    // The reference follows later writes and lives only as long as the writer.
    const std::string& Text() const { return text_; }

private:
    void Separate() {
        if (!afterKey_ && needComma_) text_ += ',';
        afterKey_ = false;
    }
    JsonWriter& Raw(const std::string& raw) {
        Separate();
        text_ += raw;
        needComma_ = true;
        return *this;
    }
    JsonWriter& Open(char c) {
        Separate();
        text_ += c;
        needComma_ = false;
        return *this;
    }
    JsonWriter& Close(char c) {
        text_ += c;
        // A closed container counts as a finished value of its parent, so the next sibling gets a
        // comma. Open clears the flag and Close sets it, which lets one flag serve any depth of
        // nesting.
        needComma_ = true;
        afterKey_ = false;
        return *this;
    }

    std::string text_;
    bool needComma_ = false;
    bool afterKey_ = false;
};
