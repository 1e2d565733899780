// The request and answer the ranking server's handlers see, independent of the HTTP library
// underneath: plain values, filled in by the HTTP layer and read back by it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method;  // as sent: "GET", "POST", ...
    std::string path;    // the target up to '?', not decoded
    std::string query;   // after '?', not decoded; empty when there is none
    HttpFields headers;  // in the order sent, names as sent
    std::string body;
    std::string peer;    // the address the connection comes from
    std::string client;  // the player's address: the peer, or what a trusted proxy forwarded

    // The first field of that name (ASCII case ignored), or nullopt.
    std::optional<std::string_view> Header(std::string_view name) const;
    // The media type of the body, lower case, without parameters: "application/json".
    std::string MediaType() const;
    // A query parameter, decoded; nullopt when absent.
    std::optional<std::string> Param(std::string_view name) const;
};

struct HttpResponse {
    int status = 200;
    std::string contentType;  // empty for no body
    std::string body;
    HttpFields headers;  // besides Content-Type, Content-Length and those the layer adds
    // For the log line only, never sent: what the handler wants known about the request.
    std::string logNote;

    void Set(std::string name, std::string value);
    std::optional<std::string_view> Header(std::string_view name) const;
};

bool EqualsAsciiCase(std::string_view a, std::string_view b);
// Without the spaces and tabs at either end.
std::string_view TrimSpaces(std::string_view text);

// Decodes %XX and '+' of a query or form value; a malformed escape is kept as it is.
std::string DecodeFormValue(std::string_view text);
// The value of `name` in "a=1&b=2" (as a form body or a query), decoded; nullopt if absent.
std::optional<std::string> FormValue(std::string_view form, std::string_view name);

// The standard phrase of a status code, "Not Found" for 404.
std::string_view StatusPhrase(int status);
