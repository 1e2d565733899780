// The Blowfish cipher: its initial P-array and S-boxes computed from the hexadecimal digits of
// pi, the key schedule, the block rounds and the three chaining modes.
#include "ranking/Blowfish.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// --- The hexadecimal digits of pi ---

// The P-array and the four S-boxes take the first 18 + 4 * 256 32-bit words of the fraction.
constexpr std::size_t kPiWords = 18 + 4 * 256;
// Every division below truncates; these extra words keep the error far from the words used.
constexpr std::size_t kGuardWords = 3;

// A fixed-point number in base 2^32: word 0 is the integer part, then the fraction, most
// significant word first.
using Fixed = std::vector<std::uint32_t>;

// out = a / d from word `first` on; the words of a before `first` must be zero. a and out may
// be the same number.
void DivideInto(const Fixed& a, std::uint32_t d, Fixed& out, std::size_t first) {
    std::uint64_t remainder = 0;
    for (std::size_t i = first; i < a.size(); ++i) {
        const std::uint64_t current = (remainder << 32) | a[i];
        out[i] = static_cast<std::uint32_t>(current / d);
        remainder = current % d;
    }
}

// a *= m from word `first` on; the words of a before `first` must be zero. Returns the index
// of the first word that may now be non-zero. The terms below stay under 4, so the integer
// word never overflows.
std::size_t MultiplyBy(Fixed& a, std::uint32_t m, std::size_t first) {
    std::uint64_t carry = 0;
    for (std::size_t i = a.size(); i-- > first;) {
        const std::uint64_t product = std::uint64_t{a[i]} * m + carry;
        a[i] = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry == 0 || first == 0) return first;
    a[first - 1] = static_cast<std::uint32_t>(carry);
    return first - 1;
}

// sum += term, where term is zero before word `first`.
void AddInto(Fixed& sum, const Fixed& term, std::size_t first) {
    std::uint64_t carry = 0;
    for (std::size_t i = sum.size(); i-- > 0;) {
        if (i < first && carry == 0) break;
        const std::uint64_t t = i >= first ? term[i] : 0;
        const std::uint64_t total = std::uint64_t{sum[i]} + t + carry;
        sum[i] = static_cast<std::uint32_t>(total);
        carry = total >> 32;
    }
}

// sum -= term, where term is zero before word `first` and not larger than sum.
void SubtractFrom(Fixed& sum, const Fixed& term, std::size_t first) {
    std::uint64_t borrow = 0;
    for (std::size_t i = sum.size(); i-- > 0;) {
        if (i < first && borrow == 0) break;
        const std::uint64_t t = (i >= first ? term[i] : 0) + borrow;
        borrow = std::uint64_t{sum[i]} < t ? 1 : 0;
        sum[i] = static_cast<std::uint32_t>((std::uint64_t{sum[i]} + (borrow << 32)) - t);
    }
}

// m * arctan(1 / x) by Euler's series, whose terms are all positive and need one division
// each: t(0) = m x / (1 + x^2), t(k) = t(k - 1) * 2k / ((2k + 1) (1 + x^2)).
Fixed ScaledArctanOfInverse(std::uint32_t m, std::uint32_t x, std::size_t size) {
    const std::uint32_t base = 1 + x * x;
    Fixed term(size, 0);
    term[0] = m * x;
    DivideInto(term, base, term, 0);
    Fixed sum = term;
    std::size_t first = 0;  // the terms only shrink: their leading zero words are skipped
    for (std::uint32_t k = 1;; ++k) {
        first = MultiplyBy(term, 2 * k, first);
        DivideInto(term, (2 * k + 1) * base, term, first);
        while (first < size && term[first] == 0) ++first;
        if (first == size) break;
        AddInto(sum, term, first);
    }
    return sum;
}

// The fraction of pi in 32-bit words, by Machin's formula pi = 16 atan(1/5) - 4 atan(1/239).
std::vector<std::uint32_t> ComputePiFraction() {
    const std::size_t size = 1 + kPiWords + kGuardWords;
    Fixed pi = ScaledArctanOfInverse(16, 5, size);
    SubtractFrom(pi, ScaledArctanOfInverse(4, 239, size), 0);
    return {pi.begin() + 1, pi.begin() + 1 + kPiWords};
}

const std::vector<std::uint32_t>& PiFraction() {
    static const std::vector<std::uint32_t> words = ComputePiFraction();
    return words;
}

// --- Blocks ---

std::uint32_t ReadBigEndian(const std::uint8_t* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

void WriteBigEndian(std::uint32_t value, std::uint8_t* bytes) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

BlowfishBlock Xor(const BlowfishBlock& a, const BlowfishBlock& b) {
    BlowfishBlock result{};
    for (std::size_t i = 0; i < result.size(); ++i) {
        result[i] = static_cast<std::uint8_t>(a[i] ^ b[i]);
    }
    return result;
}

void CheckLength(std::size_t length) {
    if (length == 0 || length % CBlowfish::kBlockSize != 0) {
        throw BlowfishError("Incorrect buffer length");
    }
}

}  // namespace

CBlowfish::CBlowfish(const std::uint8_t* key, std::size_t keyLength,
                     const BlowfishBlock& initialChain)
    : initialChain_(initialChain), chain_(initialChain) {
    if (keyLength == 0) throw BlowfishError("Incorrect key length");
    keyLength = std::min(keyLength, kMaxKeyLength);

    const std::vector<std::uint32_t>& pi = PiFraction();
    std::copy_n(pi.begin(), p_.size(), p_.begin());
    for (std::size_t box = 0; box < s_.size(); ++box) {
        std::copy_n(pi.begin() + static_cast<std::ptrdiff_t>(p_.size() + 256 * box), 256,
                    s_[box].begin());
    }

    // The key, repeated as often as needed, is mixed into the P-array word by word.
    std::size_t at = 0;
    for (std::uint32_t& word : p_) {
        std::uint32_t data = 0;
        for (int i = 0; i < 4; ++i) {
            data = (data << 8) | key[at];
            at = (at + 1) % keyLength;
        }
        word ^= data;
    }

    // Then the cipher under construction replaces the P-array and the S-boxes, two words at a
    // time, by the enciphering of the previous output, starting from an all-zero block.
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    for (std::size_t i = 0; i < p_.size(); i += 2) {
        Rounds(left, right, false);
        p_[i] = left;
        p_[i + 1] = right;
    }
    for (auto& box : s_) {
        for (std::size_t i = 0; i < box.size(); i += 2) {
            Rounds(left, right, false);
            box[i] = left;
            box[i + 1] = right;
        }
    }
}

void CBlowfish::Encrypt(const std::uint8_t* input, std::uint8_t* output, std::size_t length,
                        BlowfishMode mode) {
    Run(input, output, length, mode, false);
}

void CBlowfish::Decrypt(const std::uint8_t* input, std::uint8_t* output, std::size_t length,
                        BlowfishMode mode) {
    Run(input, output, length, mode, true);
}

void CBlowfish::Run(const std::uint8_t* input, std::uint8_t* output, std::size_t length,
                    BlowfishMode mode, bool decrypt) {
    CheckLength(length);
    chain_ = initialChain_;
    for (std::size_t offset = 0; offset < length; offset += kBlockSize) {
        BlowfishBlock in{};
        std::copy_n(input + offset, kBlockSize, in.begin());
        BlowfishBlock out{};
        switch (mode) {
            case BlowfishMode::ElectronicCodebook:
                out = Block(in, decrypt);
                break;
            case BlowfishMode::CipherBlockChaining:
                out = decrypt ? Xor(Block(in, true), chain_) : Block(Xor(in, chain_), false);
                chain_ = decrypt ? in : out;
                break;
            case BlowfishMode::CipherFeedback:  // both ways encipher the chain
                out = Xor(in, Block(chain_, false));
                chain_ = decrypt ? in : out;
                break;
        }
        std::copy(out.begin(), out.end(), output + offset);
    }
}

std::uint32_t CBlowfish::Feistel(std::uint32_t x) const {
    const std::uint32_t a = s_[0][x >> 24];
    const std::uint32_t b = s_[1][(x >> 16) & 0xFF];
    const std::uint32_t c = s_[2][(x >> 8) & 0xFF];
    const std::uint32_t d = s_[3][x & 0xFF];
    return ((a + b) ^ c) + d;
}

void CBlowfish::Rounds(std::uint32_t& left, std::uint32_t& right, bool backward) const {
    const auto subkey = [this, backward](std::size_t i) { return p_[backward ? 17 - i : i]; };
    for (std::size_t round = 0; round < 16; ++round) {
        left ^= subkey(round);
        right ^= Feistel(left);
        std::swap(left, right);
    }
    std::swap(left, right);
    right ^= subkey(16);
    left ^= subkey(17);
}

BlowfishBlock CBlowfish::Block(const BlowfishBlock& block, bool backward) const {
    std::uint32_t left = ReadBigEndian(block.data());
    std::uint32_t right = ReadBigEndian(block.data() + 4);
    Rounds(left, right, backward);
    BlowfishBlock result{};
    WriteBigEndian(left, result.data());
    WriteBigEndian(right, result.data() + 4);
    return result;
}
