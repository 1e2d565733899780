// Reading the options of pipsquare-ranking.
#include "server/ServerOptions.h"

#include <charconv>

// Turns the command line into a ParsedOptions, stopping at the first mistake. ParseServerOptions
// walks pairs of name and value, passing listen addresses to ParseListenAddress and numbers to
// ParseNumber; both write their results only once the whole text is accepted. Options not given
// keep the initial values in ServerOptions, which the usage text repeats, so the two have to
// change together.
const char* const kServerUsage =
    "usage: pipsquare-ranking [--listen ADDR:PORT] [--database URL] [--settings FILE]\n"
    "                         [--submissions-per-minute N] [--threads N]\n"
    "  --listen    where to serve (default 127.0.0.1:8080; port 0 takes a free one)\n"
    "  --database  sqlite:PATH (default sqlite:ranking.db) or postgresql://...\n"
    "  --settings  the ranking settings the game uses (default ranking.ini)\n"
    "  --submissions-per-minute  entries taken from one address a minute (default 20)\n"
    "  --threads   requests served at once (default 64)\n";

namespace {

bool ParseNumber(const std::string& text, int low, int high, int& value) {
    int parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The number must fill the whole text and lie within both bounds: "80x", "" and " 80" all
    // fail, and value keeps what it had.
    if (error != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace

bool ParseListenAddress(const std::string& text, std::string& host, int& port) {
    // The last colon is the separator, so "[::1]:8080" splits into "[::1]" and "8080".
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string address = text.substr(0, colon);
    if (address.front() == '[') {
        if (address.size() < 3 || address.back() != ']') return false;
        address = address.substr(1, address.size() - 2);
    } else if (address.find(':') != std::string::npos) {
        // Without brackets an IPv6 address can't be told from its port: "::1:8080" could be read
        // either way.
        return false;
    }
    int number = 0;
    if (!ParseNumber(text.substr(colon + 1), 0, 65535, number)) return false;
    host = address;
    port = number;
    return true;
}

ParsedOptions ParseServerOptions(const std::vector<std::string>& arguments) {
    ParsedOptions parsed;
    ServerOptions& options = parsed.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--help" || name == "-h") {
            parsed.help = true;
            parsed.ok = true;
            return parsed;
        }
        // Help has been dealt with by now, and every other option takes a value, so a name in last
        // place is an error whether known or not.
        if (i + 1 >= arguments.size()) {
            parsed.error = name.starts_with("--") ? name + " needs a value" : "unknown " + name;
            return parsed;
        }
        // The next argument is the value even if it starts with dashes. A repeated option
        // overwrites the earlier one.
        const std::string& value = arguments[++i];
        if (name == "--listen") {
            if (!ParseListenAddress(value, options.host, options.port)) {
                parsed.error = "--listen takes ADDR:PORT, not " + value;
                return parsed;
            }
        } else if (name == "--database") {
            options.database = value;
        } else if (name == "--settings") {
            options.settings = value;
        } else if (name == "--submissions-per-minute") {
            if (!ParseNumber(value, 1, 1000000000, options.submissionsPerMinute)) {
                parsed.error = "--submissions-per-minute takes a number from 1";
                return parsed;
            }
        } else if (name == "--threads") {
            if (!ParseNumber(value, 1, 1024, options.threads)) {
                parsed.error = "--threads takes a number from 1 to 1024";
                return parsed;
            }
        } else {
            parsed.error = "unknown option " + name;
            return parsed;
        }
    }
    parsed.ok = true;
    return parsed;
}
