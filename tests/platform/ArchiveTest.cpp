// The archive's byte encoding and its behaviour on data that ends too early.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Archive.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// n must not exceed the size, or the range is invalid; the caller asserts the full size first.
Bytes Prefix(const Bytes& bytes, std::size_t n) {
    return Bytes(bytes.begin(), bytes.begin() + n);
}

TEST(Archive, IntegersAreLittleEndianAndBooleansZeroOrOne) {
    Archive out;
    out.WriteInt(0x01020304);
    out.WriteInt(-2);
    out.WriteBool(true);
    out.WriteBool(false);
    // -2 is 0xFFFFFFFE, stored low byte first. A boolean takes four bytes like an integer, so four
    // values make 16.
    EXPECT_EQ(out.Bytes(), (Bytes{4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0}));

    Archive in(out.Bytes());
    EXPECT_TRUE(in.IsLoading());
    EXPECT_EQ(in.ReadInt(), 0x01020304);
    EXPECT_EQ(in.ReadInt(), -2);
    EXPECT_TRUE(in.ReadBool());
    EXPECT_FALSE(in.ReadBool());
    EXPECT_FALSE(in.Failed());
}

TEST(Archive, OnlyTheValueOneReadsAsTrue) {
    // 0x101 has a low byte of 1, so it catches a reader that looks at the first byte alone.
    for (const std::int32_t value : {1, 0, 2, -1, 0x101}) {
        Archive out;
        out.WriteInt(value);
        Archive in(out.Bytes());
        EXPECT_EQ(in.ReadBool(), value == 1) << value;
    }
}

struct LengthForm {
    std::size_t length;
    Bytes prefix;
};

TEST(Archive, StringLengthPrefixesHaveThreeForms) {
    // One byte holds lengths up to 254, since 0xFF announces the 16-bit form. There 0xFFFF
    // announces the 32-bit form, and 65534 (0xFFFE) already moves on to it, which leaves 65533 as
    // the longest 16-bit length. 70000 is 0x11170, stored as 70 11 01 00.
    const LengthForm forms[] = {
        {0, {0}},
        {3, {3}},
        {254, {254}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const LengthForm& form : forms) {
        std::string text(form.length, 'x');
        // A different last character shows a string that was cut short or shifted.
        if (!text.empty()) text.back() = 'y';
        Archive out;
        out.WriteString(text);
        // Reading this integer back proves that the string read stopped exactly at its end.
        out.WriteInt(7);
        ASSERT_EQ(out.Bytes().size(), form.prefix.size() + form.length + 4) << form.length;
        EXPECT_EQ(Prefix(out.Bytes(), form.prefix.size()), form.prefix) << form.length;

        Archive in(out.Bytes());
        EXPECT_EQ(in.ReadString(), text) << form.length;
        EXPECT_EQ(in.ReadInt(), 7) << form.length;
        EXPECT_FALSE(in.Failed()) << form.length;
    }
}

TEST(Archive, ReadingPastTheEndFailsAndAnswersZeroFromThenOn) {
    Archive in(Bytes{1, 0, 0, 0, 9, 9});
    EXPECT_EQ(in.ReadInt(), 1);
    // The two bytes left over do not come out as a partial value such as 0x0909.
    EXPECT_EQ(in.ReadInt(), 0);  // only two bytes left
    EXPECT_TRUE(in.Failed());
    EXPECT_FALSE(in.ReadBool());
    EXPECT_EQ(in.ReadString(), "");
    EXPECT_TRUE(in.Failed());
}

TEST(Archive, ImpossibleStringLengthsFailWithoutReadingOn) {
    std::vector<Bytes> cases = {
        {5, 'a', 'b'},                                    // one-byte length beyond the end
        {0xFF, 0x00, 0x10, 'a'},                          // 16-bit length beyond the end
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'},  // 32-bit length of 4 GiB
        {0xFF, 0x01},                                     // prefix cut short
    };
    // 65534 is no length, even with that many bytes following.
    cases.push_back({0xFF, 0xFE, 0xFF});
    cases.back().resize(3 + 65534, 'a');
    for (const Bytes& bytes : cases) {
        Archive in(bytes);
        EXPECT_EQ(in.ReadString(), "");
        EXPECT_TRUE(in.Failed());
        // Must be 0 even in the last case, where thousands of bytes still follow the refused
        // prefix.
        EXPECT_EQ(in.ReadInt(), 0);
    }
}

}  // namespace
