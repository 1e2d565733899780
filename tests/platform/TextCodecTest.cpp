// UTF-8 and Latin-1: every byte round trips, characters are counted, and what Latin-1 lacks
// or what is not UTF-8 at all is reported, never passed on.
#include <gtest/gtest.h>

#include "platform/TextCodec.h"

namespace {

TEST(TextCodec, EveryLatin1ByteRoundTrips) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = Utf8FromLatin1(all);
    EXPECT_EQ(utf8.size(), 127u + 2u * 128u);
    EXPECT_EQ(ValidUtf8(utf8), utf8);
    const Latin1Text back = Latin1FromUtf8(utf8);
    EXPECT_EQ(back.bytes, all);
    EXPECT_EQ(back.characters, 255u);
    EXPECT_EQ(back.unstorable, "");
    EXPECT_EQ(Utf8FromLatin1("\xe9"), "\u00e9");
}

TEST(TextCodec, CharactersLatin1LacksAndBrokenSequencesAreReported) {
    const struct {
        const char* utf8;
        const char* bytes;
        std::size_t characters;
        const char* unstorable;
        const char* valid;
    } cases[] = {
        {"Zo\u00eb", "Zo\xeb", 3, "", "Zo\u00eb"},
        {"\u0141\u00f3d\u017a",
         "\xf3"
         "d",
         4, "\u0141", "\u0141\u00f3d\u017a"},
        {"\U0001F600!", "!", 2, "\U0001F600", "\U0001F600!"},
        {"A\xff", "A", 2, "\ufffd", "A\ufffd"},
        {"\xc3", "", 1, "\ufffd", "\ufffd"},                      // cut short
        {"\xc0\xaf", "", 2, "\ufffd", "\ufffd\ufffd"},            // overlong
        {"\xed\xa0\x80", "", 3, "\ufffd", "\ufffd\ufffd\ufffd"},  // a surrogate
    };
    for (const auto& c : cases) {
        const Latin1Text text = Latin1FromUtf8(c.utf8);
        EXPECT_EQ(text.bytes, c.bytes) << c.utf8;
        EXPECT_EQ(text.characters, c.characters) << c.utf8;
        EXPECT_EQ(text.unstorable, c.unstorable) << c.utf8;
        EXPECT_EQ(ValidUtf8(c.utf8), c.valid) << c.utf8;
    }
}

}  // namespace
