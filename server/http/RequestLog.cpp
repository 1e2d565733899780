// Formatting the server's log lines.
#include "server/http/RequestLog.h"

#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Builds each log line as one string and hands it to the sink in a single call, newline included.
// Answered and Message both branch on the format: the JSON side shortens method, path and message
// text with Bounded and serializes through Dump, while the plain side passes such text through
// ForLog, whose escaping of spaces leaves them free to separate columns.
std::string Dump(const Json& json) {
    // An indent of -1 keeps the object on one line. The replace handler covers bytes that are not
    // valid UTF-8, such as a character Bounded cut in half, where the default handler would throw.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string Bounded(std::string_view text) {
    static constexpr std::size_t kMax = 160;
    return std::string(text.substr(0, kMax)) + (text.size() > kMax ? "..." : "");
}

}  // namespace

std::string ForLog(std::string_view text) {
    static constexpr std::size_t kMax = 160;
    std::string shown;
    for (char c : text.substr(0, kMax)) {
        const auto u = static_cast<unsigned char>(c);
        if (u > 0x20 && u < 0x7F) {
            shown += c;
        } else {
            // Room for exactly '%', two hex digits and the terminator: a space becomes %20. The
            // limit counts input bytes, so 160 of them can grow to 480.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", u);
            shown += escaped;
        }
    }
    if (text.size() > kMax) shown += "...";
    // The dash stands in for empty text so that the columns after it keep their places.
    return shown.empty() ? "-" : shown;
}

std::string UtcStamp(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm parts{};
    // gmtime_r fills the local struct, where gmtime would share one buffer between threads.
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

void RequestLog::Answered(std::chrono::system_clock::time_point when, const HttpRequest& request,
                          const HttpResponse& response, std::chrono::microseconds took) const {
    const double millis = static_cast<double>(took.count()) / 1000.0;
    if (format_ == LogFormat::Json) {
        // The integer division cuts to tenths while the plain format rounds: 1389 microseconds
        // give 1.3 here and 1.4ms there.
        Json line = {{"time", UtcStamp(when)},
                     {"client", request.client},
                     {"method", Bounded(request.method)},
                     {"path", Bounded(request.path)},
                     {"status", response.status},
                     {"ms", static_cast<double>(took.count() / 100) / 10.0}};
        if (request.peer != request.client) line["peer"] = request.peer;
        if (!response.logNote.empty()) line["note"] = response.logNote;
        sink_(Dump(line) + '\n');
        return;
    }
    char tookText[32];
    std::snprintf(tookText, sizeof tookText, " %.1fms", millis);
    std::string line = UtcStamp(when) + ' ' + ForLog(request.client) + ' ' +
                       ForLog(request.method) + ' ' + ForLog(request.path) + ' ' +
                       std::to_string(response.status) + tookText;
    if (request.peer != request.client) line += " via=" + ForLog(request.peer);
    if (!response.logNote.empty()) line += ' ' + response.logNote;
    sink_(line + '\n');
}

void RequestLog::Message(std::chrono::system_clock::time_point when, std::string_view kind,
                         std::string_view text) const {
    if (format_ == LogFormat::Json) {
        // Each inner pair starts with a string, so the library builds an object, with `kind`
        // itself as a key.
        sink_(Dump({{"time", UtcStamp(when)}, {std::string(kind), Bounded(text)}}) + '\n');
        return;
    }
    sink_(std::string(kind) + ": " + ForLog(text) + '\n');
}
