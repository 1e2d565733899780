// CBlowfish: the Blowfish block cipher (64-bit blocks, 16 rounds) in electronic codebook,
// cipher block chaining and 64-bit cipher feedback modes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

// Thrown with "Incorrect key length" for an empty key and with "Incorrect buffer length" for
// a buffer whose length is not a non-zero multiple of the block size.
class BlowfishError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class BlowfishMode : int {
    ElectronicCodebook = 0,
    CipherBlockChaining = 1,
    CipherFeedback = 2,  // 64-bit feedback
};

using BlowfishBlock = std::array<std::uint8_t, 8>;

class CBlowfish {
public:
    static constexpr std::size_t kBlockSize = 8;
    static constexpr std::size_t kMaxKeyLength = 56;  // longer keys use their first 56 bytes

    // Runs the key schedule. Throws BlowfishError for a key length of 0.
    CBlowfish(const std::uint8_t* key, std::size_t keyLength, const BlowfishBlock& initialChain);

    // Each block is two 32-bit halves, most significant byte first. Chaining starts from the
    // initial chain block on every call. Input and output may be the same buffer. Throw
    // BlowfishError unless the length is a non-zero multiple of 8.
    void Encrypt(const std::uint8_t* input, std::uint8_t* output, std::size_t length,
                 BlowfishMode mode);
    void Decrypt(const std::uint8_t* input, std::uint8_t* output, std::size_t length,
                 BlowfishMode mode);

private:
    std::uint32_t Feistel(std::uint32_t x) const;
    // The sixteen rounds and the last two subkeys on a block's halves, the P-array taken
    // forward to encipher and backward to decipher.
    void Rounds(std::uint32_t& left, std::uint32_t& right, bool backward) const;
    BlowfishBlock Block(const BlowfishBlock& block, bool backward) const;
    // Encrypt or Decrypt in the chaining mode.
    void Run(const std::uint8_t* input, std::uint8_t* output, std::size_t length, BlowfishMode mode,
             bool decrypt);

    BlowfishBlock initialChain_{};
    BlowfishBlock chain_{};  // the working chain block of the running call
    std::array<std::uint32_t, 18> p_{};
    std::array<std::array<std::uint32_t, 256>, 4> s_{};
};
