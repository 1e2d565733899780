// Parsing networks and addresses, and following X-Forwarded-For back through trusted proxies.
#include "server/http/ClientAddress.h"

#include <arpa/inet.h>

#include <charconv>
#include <cstring>

#include "server/http/HttpMessage.h"

namespace {

// Addresses are compared as network-order bytes, never as text. ParseAddress makes these bytes
// both for networks and for the addresses tested against them. An IPv4 address uses the first four
// bytes and leaves the rest zero.
struct Parsed {
    std::array<unsigned char, 16> bytes{};
    bool v6 = false;
};

// An IPv4-mapped IPv6 address is read as the IPv4 address it maps.
std::optional<Parsed> ParseAddress(std::string_view text) {
    // Brackets come off only as a pair: "[::1]" is read as "::1".
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
        text = text.substr(1, text.size() - 2);
    }
    // 45 characters is the longest textual IPv6 form, INET6_ADDRSTRLEN less its terminator. The
    // copy below gives inet_pton the terminated string it needs.
    if (text.empty() || text.size() > 45) return std::nullopt;
    const std::string copy(text);
    Parsed parsed;
    if (inet_pton(AF_INET, copy.c_str(), parsed.bytes.data()) == 1) return parsed;
    if (inet_pton(AF_INET6, copy.c_str(), parsed.bytes.data()) != 1) return std::nullopt;
    static constexpr unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    if (std::memcmp(parsed.bytes.data(), kMapped, sizeof kMapped) == 0) {
        std::memmove(parsed.bytes.data(), parsed.bytes.data() + 12, 4);
        std::memset(parsed.bytes.data() + 4, 0, 12);
        return parsed;
    }
    parsed.v6 = true;
    return parsed;
}

}  // namespace

std::optional<AddressRange> AddressRange::Parse(std::string_view text) {
    const std::size_t slash = text.find('/');
    const auto address = ParseAddress(text.substr(0, slash));
    if (!address) return std::nullopt;
    AddressRange range;
    range.bytes_ = address->bytes;
    range.v6_ = address->v6;
    const int most = range.v6_ ? 128 : 32;
    range.bits_ = most;
    if (slash != std::string_view::npos) {
        const std::string_view bits = text.substr(slash + 1);
        int value = -1;
        const auto [end, error] = std::from_chars(bits.data(), bits.data() + bits.size(), value);
        // from_chars stops at the first character that is no digit, so the end check refuses "8x";
        // an empty prefix is an error, and a negative one parses but is refused.
        if (error != std::errc() || end != bits.data() + bits.size() || value < 0 || value > most) {
            return std::nullopt;
        }
        range.bits_ = value;
    }
    return range;
}

bool AddressRange::Holds(std::string_view address) const {
    const auto parsed = ParseAddress(address);
    if (!parsed || parsed->v6 != v6_) return false;
    const int whole = bits_ / 8;
    if (std::memcmp(parsed->bytes.data(), bytes_.data(), static_cast<std::size_t>(whole)) != 0) {
        return false;
    }
    const int rest = bits_ % 8;
    // This return also keeps a /128 from reading byte 16, one past the array.
    if (rest == 0) return true;
    const auto mask = static_cast<unsigned char>(0xFF << (8 - rest));
    return (parsed->bytes[static_cast<std::size_t>(whole)] & mask) ==
           (bytes_[static_cast<std::size_t>(whole)] & mask);
}

std::string CanonicalAddress(std::string_view text) {
    const auto parsed = ParseAddress(TrimSpaces(text));
    if (!parsed) return {};
    char shown[INET6_ADDRSTRLEN] = {};
    inet_ntop(parsed->v6 ? AF_INET6 : AF_INET, parsed->bytes.data(), shown, sizeof shown);
    return shown;
}

bool IsTrusted(std::string_view address, const std::vector<AddressRange>& trusted) {
    for (const AddressRange& range : trusted) {
        if (range.Holds(address)) return true;
    }
    return false;
}

std::string ClientAddress(const std::string& peer, std::optional<std::string_view> forwardedFor,
                          const std::vector<AddressRange>& trusted) {
    if (!forwardedFor || !IsTrusted(peer, trusted)) return peer;
    // Each proxy appends the address it heard from; walk back from the nearest one.
    std::string_view list = *forwardedFor;
    while (!list.empty()) {
        const std::size_t comma = list.rfind(',');
        const std::string_view item =
            TrimSpaces(comma == std::string_view::npos ? list : list.substr(comma + 1));
        const std::string address = CanonicalAddress(item);
        // One entry that does not parse ends the walk, since what stands left of it cannot be
        // attributed to a known proxy.
        if (address.empty()) return peer;
        if (!IsTrusted(address, trusted)) return address;
        // Every entry was a trusted proxy, so the left-most, the farthest from here, is the
        // answer.
        if (comma == std::string_view::npos) return address;
        list = list.substr(0, comma);
    }
    return peer;
}
