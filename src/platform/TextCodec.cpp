// UTF-8 to Latin-1 and back.
#include "platform/TextCodec.h"

#include <cstdint>

namespace {

// Converts between UTF-8 and Latin-1 one code point at a time: NextCharacter takes one off the
// input and AppendUtf8 writes one out. The loops over UTF-8 end on any input because NextCharacter
// moves at least one byte on each call, also when it fails. Latin-1 bytes equal the first 256 code
// points, so no mapping table is needed.
constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes the character at text[at], moving at past it; a malformed, overlong or surrogate
// sequence is one U+FFFD for its first byte.
char32_t NextCharacter(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    int length = 0;
    char32_t c = 0, lowest = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        // lowest is the smallest code point that needs this length. The bytes C1 81 decode to
        // 0x41, below 0x80, and are refused after the loop as overlong.
        length = 2, c = lead & 0x1F, lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, lowest = 0x10000;
    } else {
        ++at;
        return kReplacement;
    }
    // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
    // is never read past it.
    if (at + static_cast<std::size_t>(length) > text.size()) {
        ++at;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(text[at + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) {
            ++at;
            return kReplacement;
        }
        c = (c << 6) | (next & 0x3F);
    }
    if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++at;
        return kReplacement;
    }
    at += static_cast<std::size_t>(length);
    return c;
}

}  // namespace

std::string Utf8FromLatin1(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size());
    // The cast to unsigned comes first, since a signed char E9 would widen to a huge code point.
    // As 0xE9 it becomes the two bytes C3 A9.
    for (char byte : latin1) AppendUtf8(out, static_cast<std::uint8_t>(byte));
    return out;
}

Latin1Text Latin1FromUtf8(std::string_view utf8) {
    Latin1Text result;
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = NextCharacter(utf8, at);
        result.characters += 1;
        if (c <= 0xFF) {
            result.bytes += static_cast<char>(c);
        } else if (result.unstorable.empty()) {
            // Later characters above 0xFF still raise the count but leave no trace here.
            AppendUtf8(result.unstorable, c);
        }
    }
    return result;
}

std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) AppendUtf8(out, NextCharacter(text, at));
    return out;
}
