// Text between the hosts, whose strings are UTF-8, and the data file, which holds one byte
// per character in the 8-bit Latin-1 character set.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Each byte as the character it stands for in Latin-1.
std::string Utf8FromLatin1(std::string_view latin1);

struct Latin1Text {
    std::string bytes;           // one byte per character that Latin-1 has
    std::size_t characters = 0;  // characters read, stored or not
    // The first character that Latin-1 lacks, as UTF-8 (a broken sequence counts as U+FFFD);
    // empty when every character was stored.
    std::string unstorable;
};

// Reads UTF-8 text character by character into Latin-1 bytes.
Latin1Text Latin1FromUtf8(std::string_view utf8);

// The text with every malformed sequence replaced by U+FFFD: always valid UTF-8.
std::string ValidUtf8(std::string_view text);
