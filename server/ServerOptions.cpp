// Reading the options of pipsquare-ranking, from its command line and its settings file.
#include "server/ServerOptions.h"

#include <charconv>
#include <fstream>

// Turns command-line words and settings-file lines into one ServerOptions, or gives the reason for
// the first thing found wrong. ParseServerOptions walks the arguments as pairs of name and value
// and hands them to Apply, which checks a value and stores it. A --config pair goes through
// ReadConfigFile instead, which rewrites the file's lines as pairs of the same form, so both
// sources meet the same checks. Order matters: a later pair replaces an earlier one, except for
// trusted proxies, which add up.
const char* const kServerUsage =
    "usage: pipsquare-ranking [--config FILE] [--listen ADDR:PORT] [--database URL]\n"
    "                         [--settings FILE] [--submissions-per-minute N] [--threads N]\n"
    "                         [--connections-per-address N] [--trusted-proxy CIDR]...\n"
    "                         [--request-timeout SECONDS] [--log-format plain|json]\n"
    "                         [--replay-checker PROGRAM]\n"
    "  --config    read these settings from FILE, one \"name = value\" a line\n"
    "  --listen    where to serve (default 127.0.0.1:8080; port 0 takes a free one)\n"
    "  --database  sqlite:PATH (default sqlite:ranking.db) or postgresql://...\n"
    "  --settings  the ranking settings the game uses (default ranking.ini)\n"
    "  --submissions-per-minute  entries taken from one address a minute (default 60)\n"
    "  --threads   requests handled at once (default 64)\n"
    "  --connections-per-address  connections one address may hold open (default 64)\n"
    "  --trusted-proxy  a proxy (address or network) whose X-Forwarded-For names the\n"
    "              client; may be given again; no other peer's is believed\n"
    "  --request-timeout  seconds a client has to send a request's head, and as many for\n"
    "              its body (default 10)\n"
    "  --log-format  plain lines (default) or one JSON object a line\n"
    "  --replay-checker  the program that plays an entry's replay (default\n"
    "              pipsquare-replay-check beside this program)\n"
    "   or: pipsquare-ranking admin COMMAND  the operator's commands (admin help lists them)\n";

namespace {

// The whole text must be the number: for "60s" from_chars stops before the end, and an empty text,
// a leading space or plus sign, or a number too big for int fails as well. `value` is written only
// on success, so a refused option keeps its earlier setting.
bool ParseNumber(const std::string& text, int low, int high, int& value) {
    int parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

// Counting \r as space lets a file with CRLF line ends read like any other, since getline removes
// only the \n.
std::string Trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// One option and its value into `options`; the reason when it is not one.
std::string Apply(const std::string& name, const std::string& value, ServerOptions& options) {
    if (name == "--listen") {
        if (!ParseListenAddress(value, options.host, options.port)) {
            return "--listen takes ADDR:PORT, not " + value;
        }
    } else if (name == "--database") {
        options.database = value;
    } else if (name == "--settings") {
        options.settings = value;
    } else if (name == "--replay-checker") {
        options.replayChecker = value;
    } else if (name == "--submissions-per-minute") {
        if (!ParseNumber(value, 1, 1000000000, options.submissionsPerMinute)) {
            return "--submissions-per-minute takes a number from 1";
        }
    } else if (name == "--threads") {
        if (!ParseNumber(value, 1, 1024, options.threads)) {
            return "--threads takes a number from 1 to 1024";
        }
    } else if (name == "--connections-per-address") {
        if (!ParseNumber(value, 1, 100000, options.connectionsPerAddress)) {
            return "--connections-per-address takes a number from 1 to 100000";
        }
    } else if (name == "--request-timeout") {
        if (!ParseNumber(value, 1, 600, options.requestSeconds)) {
            return "--request-timeout takes a number of seconds from 1 to 600";
        }
    } else if (name == "--trusted-proxy") {
        const auto range = AddressRange::Parse(value);
        if (!range) return "--trusted-proxy takes an address or ADDR/BITS, not " + value;
        options.trustedProxies.push_back(*range);
    } else if (name == "--log-format") {
        if (value != "plain" && value != "json") return "--log-format is plain or json";
        options.logFormat = value == "json" ? LogFormat::Json : LogFormat::Plain;
    } else {
        return "unknown option " + name;
    }
    return {};
}

}  // namespace

bool ParseListenAddress(const std::string& text, std::string& host, int& port) {
    // The last colon parts address from port, so "[::1]:8080" gives "[::1]" and "8080". A text
    // such as ":8080" has no address and is refused.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string address = text.substr(0, colon);
    if (address.front() == '[') {
        // At least three characters, so that "[]" is not taken for an address; the brackets are
        // then cut off and "[::1]" becomes "::1".
        if (address.size() < 3 || address.back() != ']') return false;
        address = address.substr(1, address.size() - 2);
    } else if (address.find(':') != std::string::npos) {
        // Without brackets "::1:8080" could be an address with a port or an address alone, so it
        // is refused.
        return false;
    }
    int number = 0;
    if (!ParseNumber(text.substr(colon + 1), 0, 65535, number)) return false;
    // Written only once both parts have passed, so a refused text leaves the caller's host and
    // port as they were.
    host = address;
    port = number;
    return true;
}

bool ReadConfigFile(const std::string& path, std::vector<std::string>& arguments,
                    std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read the settings file " + path;
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        // A '#' cuts the line wherever it stands, even inside a value. Without one, find gives
        // npos and substr keeps the whole line.
        const std::string text = Trim(line.substr(0, line.find('#')));
        if (text.empty()) continue;
        const std::size_t equals = text.find('=');
        const std::string name = Trim(text.substr(0, equals));
        // Without an '=' the name above is the whole text, and this test must come before equals +
        // 1 is used below. Refusing "config" keeps a file from naming another file.
        if (equals == std::string::npos || name.empty() || name.starts_with("-") ||
            name == "config") {
            error = path + ":" + std::to_string(number) + ": not a \"name = value\" setting";
            return false;
        }
        // Always two arguments a line, even for an empty value: the caller steps through them in
        // twos. The split is at the first '=', so a value may contain more of them.
        arguments.push_back("--" + name);
        arguments.push_back(Trim(text.substr(equals + 1)));
    }
    return true;
}

ParsedOptions ParseServerOptions(const std::vector<std::string>& arguments) {
    ParsedOptions parsed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // Help ends the parsing with success, whatever follows it. It is looked for only where a
        // name is due: in "--database --help" it is taken as the value.
        if (name == "--help" || name == "-h") {
            parsed.help = true;
            parsed.ok = true;
            return parsed;
        }
        if (i + 1 >= arguments.size()) {
            parsed.error = name.starts_with("--") ? name + " needs a value" : "unknown " + name;
            return parsed;
        }
        const std::string& value = arguments[++i];
        if (name == "--config") {
            std::vector<std::string> settings;
            if (!ReadConfigFile(value, settings, parsed.error)) return parsed;
            // Applied here, at the place of --config, so the file overrides the options before it
            // and yields to those after it.
            for (std::size_t j = 0; j < settings.size(); j += 2) {
                parsed.error = Apply(settings[j], settings[j + 1], parsed.options);
                if (!parsed.error.empty()) {
                    parsed.error = value + ": " + parsed.error;
                    return parsed;
                }
            }
            continue;
        }
        parsed.error = Apply(name, value, parsed.options);
        if (!parsed.error.empty()) return parsed;
    }
    parsed.ok = true;
    return parsed;
}
