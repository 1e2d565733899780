// The server's log: one line per answer, as plain text or as one JSON object a line, and the
// same for the server's other messages. Nothing a client sends reaches it unescaped.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "server/http/HttpMessage.h"

enum class LogFormat { Plain, Json };

class RequestLog {
public:
    // Takes one whole line at a time, from any thread.
    using Sink = std::function<void(const std::string& line)>;

    RequestLog(LogFormat format, Sink sink) : format_(format), sink_(std::move(sink)) {}

    // "2027-01-01T12:00:00Z 1.2.3.4 POST /api/entries 201 1.3ms password=ABCD..." or its
    // JSON object; the note is what the handler left in HttpResponse::logNote.
    void Answered(std::chrono::system_clock::time_point when, const HttpRequest& request,
                  const HttpResponse& response, std::chrono::microseconds took) const;
    // A message of the server's own ("error: ...", "listening on ...").
    void Message(std::chrono::system_clock::time_point when, std::string_view kind,
                 std::string_view text) const;

    LogFormat Format() const { return format_; }

private:
    LogFormat format_;
    Sink sink_;
};

// A path or address as it may appear in a plain log: printable ASCII, bounded.
std::string ForLog(std::string_view text);
std::string UtcStamp(std::chrono::system_clock::time_point when);
