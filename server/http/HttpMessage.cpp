// Reading fields, queries and forms of the server's own request and answer types.
#include "server/http/HttpMessage.h"

#include <algorithm>

namespace {

// Folds A to Z only and ignores the locale, so header names compare the same on every machine.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The digit's value, or -1 for any other character, which DecodeFormValue uses to recognise a
// malformed escape.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = LowerAscii(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The view points into the field's own string, so it lasts only until that field or the list is
// changed.
std::optional<std::string_view> FindField(const HttpFields& fields, std::string_view name) {
    for (const auto& [key, value] : fields) {
        if (EqualsAsciiCase(key, name)) return std::string_view(value);
    }
    return std::nullopt;
}

}  // namespace

bool EqualsAsciiCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal, given only the start of b, would otherwise
    // read past its end.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::optional<std::string_view> HttpRequest::Header(std::string_view name) const {
    return FindField(headers, name);
}

// "Application/JSON; charset=utf-8" becomes "application/json"; a request without Content-Type
// gives an empty string.
std::string HttpRequest::MediaType() const {
    const std::string_view type = Header("Content-Type").value_or("");
    std::string media(TrimSpaces(type.substr(0, std::min(type.find(';'), type.size()))));
    for (char& c : media) c = LowerAscii(c);
    return media;
}

std::optional<std::string> HttpRequest::Param(std::string_view name) const {
    return FormValue(query, name);
}

// Overwrites the first field of that name, in any case, and keeps its place and spelling; appends
// only when there is none. Setting a name twice therefore leaves one field, with the later value.
void HttpResponse::Set(std::string name, std::string value) {
    for (auto& [key, existing] : headers) {
        if (EqualsAsciiCase(key, name)) {
            existing = std::move(value);
            return;
        }
    }
    headers.emplace_back(std::move(name), std::move(value));
}

std::optional<std::string_view> HttpResponse::Header(std::string_view name) const {
    return FindField(headers, name);
}

// One pass over the text, so nothing is decoded twice: "%2541" gives "%41", not "A". In "100%" no
// two hex digits follow, and the percent sign stays.
std::string DecodeFormValue(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            decoded += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            // "%2F" gives 2 * 16 + 15 = 47, the slash.
            decoded += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            decoded += c;
        }
    }
    return decoded;
}

// The first pair of that name wins: "a=1&a=2" gives "1" for a. A name without '=' is present with
// an empty value, which differs from nullopt.
std::optional<std::string> FormValue(std::string_view form, std::string_view name) {
    while (!form.empty()) {
        const std::size_t end = std::min(form.find('&'), form.size());
        const std::string_view pair = form.substr(0, end);
        const std::size_t equals = std::min(pair.find('='), pair.size());
        // The name is decoded before the comparison, so "a%62=1" is found as "ab". Splitting comes
        // before decoding, so an escaped '&' or '=' stays part of its name or value.
        if (DecodeFormValue(pair.substr(0, equals)) == name) {
            return equals < pair.size() ? DecodeFormValue(pair.substr(equals + 1)) : "";
        }
        // After the last pair end is already the full length, and the min keeps the '&' that is
        // not there from being counted.
        form.remove_prefix(std::min(end + 1, form.size()));
    }
    return std::nullopt;
}

std::string_view StatusPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 302:
            return "Found";
        case 304:
            return "Not Modified";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 409:
            return "Conflict";
        case 413:
            return "Content Too Large";
        case 415:
            return "Unsupported Media Type";
        case 422:
            return "Unprocessable Content";
        case 429:
            return "Too Many Requests";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            // Codes not listed get a phrase by class: 418 gives "Bad Request", 502 "Server Error".
            return status < 400 ? "OK" : status < 500 ? "Bad Request" : "Server Error";
    }
}
