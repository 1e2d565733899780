// Which address a request comes from: the connection's peer, or, when the peer is a proxy the
// operator trusts, the address that proxy forwarded in X-Forwarded-For.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An IPv4 or IPv6 network, "10.0.0.0/8" or "::1/128"; a bare address is the network of one.
class AddressRange {
public:
    static std::optional<AddressRange> Parse(std::string_view text);
    bool Holds(std::string_view address) const;

private:
    std::array<unsigned char, 16> bytes_{};
    int bits_ = 0;
    bool v6_ = false;
};

// The address in its usual text ("::ffff:1.2.3.4" read as 1.2.3.4), or empty when it is none.
std::string CanonicalAddress(std::string_view text);

// The client behind `peer`: from a trusted peer, the right-most X-Forwarded-For address
// that is not itself a trusted proxy; otherwise, and when the field is absent or
// malformed, the peer.
std::string ClientAddress(const std::string& peer, std::optional<std::string_view> forwardedFor,
                          const std::vector<AddressRange>& trusted);

bool IsTrusted(std::string_view address, const std::vector<AddressRange>& trusted);
