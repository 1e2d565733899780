// The cipher against the published Blowfish test vectors in its three modes, and its two
// errors.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "ranking/Blowfish.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads two hex digits per byte, so "F0E1" gives 0xF0 and 0xE1. An odd last digit is dropped
// without an error, and std::stoi throws on a pair that does not begin with a number.
Bytes FromHex(const std::string& hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// Writes the high four bits first and in upper case: 0x4E becomes digits[4] and digits[14], "4E".
// The expected strings below are compared as text, so they have to be upper case too.
std::string ToHex(const Bytes& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string hex;
    for (std::uint8_t b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 0x0F];
    }
    return hex;
}

// The copy has no bound of its own, so the text must not hold more bytes than a block. A shorter
// text leaves zeros at the end.
BlowfishBlock BlockFromHex(const std::string& hex) {
    const Bytes bytes = FromHex(hex);
    BlowfishBlock block{};
    std::copy(bytes.begin(), bytes.end(), block.begin());
    return block;
}

// The output gets the size of the input because one length is passed for both buffers. Callers
// hand in whole 8-byte blocks.
Bytes Encrypted(CBlowfish& cipher, const Bytes& input, BlowfishMode mode) {
    Bytes output(input.size());
    cipher.Encrypt(input.data(), output.data(), input.size(), mode);
    return output;
}

Bytes Decrypted(CBlowfish& cipher, const Bytes& input, BlowfishMode mode) {
    Bytes output(input.size());
    cipher.Decrypt(input.data(), output.data(), input.size(), mode);
    return output;
}

// Key, plain text and cipher text are 16 hex digits each, that is 8 bytes or one block, so a case
// enciphers exactly one block.
struct EcbCase {
    const char* key;
    const char* plain;
    const char* cipher;
};

// Eric Young's variable key and plaintext set.
const EcbCase kEcbCases[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
    {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
    {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
    {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
    {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
    {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
    {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
    {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
    {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
    {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
    {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
    {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
    {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
    {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
    {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
    {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
    {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
    {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
    {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
    {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
};

// GoogleTest finds this overload through the argument's type and uses it to describe the
// parameter; without it a failure would show the raw bytes of the struct, which are only pointers.
void PrintTo(const EcbCase& c, std::ostream* out) {
    *out << "key " << c.key << " plain " << c.plain;
}

class EcbVector : public testing::TestWithParam<EcbCase> {};

TEST_P(EcbVector, EnciphersAndDeciphers) {
    const Bytes key = FromHex(GetParam().key);
    // The chain block is left at zero because electronic codebook mode enciphers each block on its
    // own and does not use it.
    CBlowfish cipher(key.data(), key.size(), BlowfishBlock{});
    const Bytes plain = FromHex(GetParam().plain);
    const Bytes enciphered = Encrypted(cipher, plain, BlowfishMode::ElectronicCodebook);
    EXPECT_EQ(ToHex(enciphered), GetParam().cipher);
    // Deciphers what was just enciphered rather than the table's cipher text. Together with the
    // check above, this ties both directions to the published values.
    EXPECT_EQ(ToHex(Decrypted(cipher, enciphered, BlowfishMode::ElectronicCodebook)),
              GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(VariableKeyAndPlaintext, EcbVector, testing::ValuesIn(kEcbCases));

// The key F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677 cut to 1..24 bytes, enciphering
// FEDCBA9876543210: the key schedule for keys of every length.
const char* const kKeyLengthCiphers[] = {
    "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05",
    "B39E44481BDB1E6E", "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82",
    "15750E7A4F4EC577", "122BA70B3AB64AE0", "3A833C9AFFC537F6", "9409DA87A90F6BF2",
    "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F", "93142887EE3BE15C",
    "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
    "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080",
};

// Length 1 uses the key F0 alone and is checked against entry 0; length 24 uses the whole key and
// entry 23. The table therefore needs one entry for each byte of the key.
TEST(Blowfish, KeysOfEveryLengthUpToTwentyFour) {
    const Bytes key = FromHex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677");
    const Bytes plain = FromHex("FEDCBA9876543210");
    for (std::size_t length = 1; length <= key.size(); ++length) {
        // A new cipher for each length, so that every key schedule is built from the start.
        CBlowfish cipher(key.data(), length, BlowfishBlock{});
        EXPECT_EQ(ToHex(Encrypted(cipher, plain, BlowfishMode::ElectronicCodebook)),
                  kKeyLengthCiphers[length - 1])
            << "key length " << length;
    }
}

// "7654321 Now is the time for " with its terminating zero, filled up with zeros to 32 bytes.
Bytes ChainPlaintext() {
    const std::string text = "7654321 Now is the time for ";
    Bytes bytes(text.begin(), text.end());
    // The text has 28 characters. The resize appends four zeros: the first is the terminating
    // zero, byte 29, and the other three complete the fourth 8-byte block.
    bytes.resize(32, 0);
    return bytes;
}

struct ChainCase {
    BlowfishMode mode;
    const char* cipher;  // the published bytes; a stream mode publishes only 29 of them
};

// Cipher block chaining has to stay first: WorksInPlace takes its expected bytes from entry 0.
const ChainCase kChainCases[] = {
    {BlowfishMode::CipherBlockChaining,
     "6B77B4D63006DEE605B156E27403979358DEB9E7154616D959F1652BD5FF92CC"},
    {BlowfishMode::CipherFeedback, "E73214A2822139CAF26ECF6D2EB9E76E3DA3DE04D1517200519D57A6C3"},
};

void PrintTo(const ChainCase& c, std::ostream* out) {
    *out << "mode " << static_cast<int>(c.mode);
}

class ChainVector : public testing::TestWithParam<ChainCase> {};

TEST_P(ChainVector, EnciphersAndDeciphersFromTheInitialChainBlock) {
    const Bytes key = FromHex("0123456789ABCDEFF0E1D2C3B4A59687");
    CBlowfish cipher(key.data(), key.size(), BlockFromHex("FEDCBA9876543210"));
    const std::string expected = GetParam().cipher;
    const Bytes plain = ChainPlaintext();

    // Twice: every call starts again from the initial chain block.
    for (int call = 0; call < 2; ++call) {
        const Bytes enciphered = Encrypted(cipher, plain, GetParam().mode);
        // Compares only as many digits as were published: all 64 for block chaining, but 58 of the
        // 64 for cipher feedback, whose last three bytes come from the zero fill.
        EXPECT_EQ(ToHex(enciphered).substr(0, expected.size()), expected) << "call " << call;
        // Covers all 32 bytes, also the three that the published feedback text leaves out. As it
        // runs between the two enciphering calls, a chain block changed by deciphering would show
        // up in the second round.
        EXPECT_EQ(Decrypted(cipher, enciphered, GetParam().mode), plain) << "call " << call;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ChainVector, testing::ValuesIn(kChainCases));

// Input and output are the same buffer. Deciphering is the harder direction here: block chaining
// combines each block with the cipher text of the one before, which has already been overwritten
// in the buffer by then.
TEST(Blowfish, WorksInPlace) {
    const Bytes key = FromHex("0123456789ABCDEFF0E1D2C3B4A59687");
    CBlowfish cipher(key.data(), key.size(), BlockFromHex("FEDCBA9876543210"));
    Bytes buffer = ChainPlaintext();
    cipher.Encrypt(buffer.data(), buffer.data(), buffer.size(), BlowfishMode::CipherBlockChaining);
    EXPECT_EQ(ToHex(buffer), kChainCases[0].cipher);
    cipher.Decrypt(buffer.data(), buffer.data(), buffer.size(), BlowfishMode::CipherBlockChaining);
    EXPECT_EQ(buffer, ChainPlaintext());
}

TEST(Blowfish, KeysLongerThanFiftySixBytesUseTheirFirstFiftySix) {
    Bytes key(60);
    // The cast keeps the low eight bits, so byte 59, 7 * 59 + 1 = 414, becomes 158. Since 7 is
    // odd, no two of the 60 bytes are equal, and a key cut at another place really is another key.
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(7 * i + 1);
    const Bytes plain = FromHex("0123456789ABCDEF");
    CBlowfish whole(key.data(), key.size(), BlowfishBlock{});
    CBlowfish first56(key.data(), 56, BlowfishBlock{});
    CBlowfish first55(key.data(), 55, BlowfishBlock{});
    const Bytes expected = Encrypted(first56, plain, BlowfishMode::ElectronicCodebook);
    // Bytes 57 to 60 of the key must make no difference.
    EXPECT_EQ(Encrypted(whole, plain, BlowfishMode::ElectronicCodebook), expected);
    // Shows that byte 56 still counts; without this check a cipher that cut its keys at 55 bytes
    // or fewer would pass as well.
    EXPECT_NE(Encrypted(first55, plain, BlowfishMode::ElectronicCodebook), expected);
}

TEST(Blowfish, AnEmptyKeyIsRefused) {
    // One real byte gives the constructor a valid pointer, so the length of 0 is the only thing
    // wrong with the call.
    const std::uint8_t key[1] = {0};
    try {
        CBlowfish cipher(key, 0, BlowfishBlock{});
        // Reached only if the constructor did not throw; FAIL records the failure and leaves the
        // test.
        FAIL() << "no error";
    } catch (const BlowfishError& error) {
        EXPECT_STREQ(error.what(), "Incorrect key length");
    }
}

TEST(Blowfish, BuffersThatAreNotWholeBlocksAreRefused) {
    const Bytes key = FromHex("0123456789ABCDEF");
    CBlowfish cipher(key.data(), key.size(), BlowfishBlock{});
    Bytes buffer(24);
    // Zero is refused although it is a multiple of 8. The lengths 7 and 9 lie on either side of
    // one block, and 23 is one short of the 24-byte buffer, so no length reaches past its end.
    for (std::size_t length : {0, 1, 7, 9, 23}) {
        for (bool encrypt : {true, false}) {
            try {
                if (encrypt) {
                    // Cipher feedback could in principle work on any number of bytes, which makes
                    // it the telling mode for this rule: it wants whole blocks too.
                    cipher.Encrypt(buffer.data(), buffer.data(), length,
                                   BlowfishMode::CipherFeedback);
                } else {
                    cipher.Decrypt(buffer.data(), buffer.data(), length,
                                   BlowfishMode::CipherFeedback);
                }
                // ADD_FAILURE, unlike FAIL, does not leave the test, so the remaining lengths and
                // directions are still tried.
                ADD_FAILURE() << "no error for length " << length;
            } catch (const BlowfishError& error) {
                EXPECT_STREQ(error.what(), "Incorrect buffer length");
            }
        }
    }
    // The buffer began as 24 zeros and is shared by all the refused calls, so one look at the end
    // covers them all.
    EXPECT_EQ(buffer, Bytes(24)) << "a refused call leaves the buffer alone";
}

}  // namespace
