// The multipart/form-data reader: one pass over the body, every length bounded.
#include "server/http/Multipart.h"

#include <cctype>

namespace {

// Takes the separator out of a Content-Type in MultipartBoundary, then walks the body with it in
// ParseMultipart, cutting out one part after another and handing each part's head to PartName for
// its field name. A single offset moves forward from delimiter to delimiter. A part that fails a
// check ends the whole read with nothing, so a caller never gets a partly filled map.
bool BoundaryCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("'()+_,-./:=? ").find(c) != std::string_view::npos;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The field name of a part's head: its Content-Disposition must be form-data with a quoted
// name; a filename may follow and is not kept.
std::optional<std::string> PartName(std::string_view head) {
    std::optional<std::string> name;
    while (!head.empty()) {
        const std::size_t end = head.find("\r\n");
        const std::string_view line = head.substr(0, end);
        // The last line has no CRLF, since the caller cuts the head before its blank line;
        // emptying `head` then ends the loop.
        head = end == std::string_view::npos ? std::string_view() : head.substr(end + 2);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        // Other header lines are skipped, but only after the colon check, so one without a colon
        // still refuses the part.
        if (Lower(line.substr(0, colon)) != "content-disposition") continue;
        if (name) return std::nullopt;  // given twice
        const std::string value = Lower(line.substr(colon + 1));
        if (value.find("form-data") == std::string::npos) return std::nullopt;
        // Searches the original line, not a lowered copy, so the name keeps its case.
        const std::size_t at = line.find("name=\"", colon);
        // "filename=" also holds "name=": the field's own is the one not after "file".
        std::size_t start = at;
        // In `form-data; filename="f"; name="a"` the first hit lies inside filename, right after
        // "file", so the search moves on to the second. Testing start >= 4 first keeps the
        // subtraction from wrapping.
        while (start != std::string_view::npos && start >= 4 &&
               Lower(line.substr(start - 4, 4)) == "file") {
            start = line.find("name=\"", start + 1);
        }
        if (start == std::string_view::npos) return std::nullopt;
        start += 6;
        const std::size_t close = line.find('"', start);
        if (close == std::string_view::npos || close == start) return std::nullopt;
        name = std::string(line.substr(start, close - start));
    }
    return name;
}

}  // namespace

std::optional<std::string> MultipartBoundary(std::string_view contentType) {
    // Lowering keeps the length, so an offset found in the copy also fits contentType, from which
    // the boundary is cut with its case intact.
    const std::string lower = Lower(contentType);
    if (!lower.starts_with("multipart/form-data")) return std::nullopt;
    const std::size_t at = lower.find("boundary=");
    if (at == std::string::npos) return std::nullopt;
    std::string_view value = contentType.substr(at + 9);
    value = value.substr(0, value.find(';'));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
    if (value.empty() || value.size() > 70) return std::nullopt;
    for (char c : value) {
        if (!BoundaryCharacter(c)) return std::nullopt;
    }
    return std::string(value);
}

std::optional<std::map<std::string, std::string>> ParseMultipart(std::string_view body,
                                                                 std::string_view boundary) {
    const std::string opening = "--" + std::string(boundary);
    const std::string delimiter = "\r\n" + opening;
    if (!body.starts_with(opening + "\r\n")) return std::nullopt;
    // With boundary XY, `at` starts at 6. A 40-character head then ends at 46, its content starts
    // at 50, a one-character value ends at 51, and the six-character delimiter moves `at` to 57.
    std::size_t at = opening.size() + 2;
    std::map<std::string, std::string> fields;
    for (int parts = 0;; ++parts) {
        // Tested before a part is read: eight parts and a closing boundary pass, a ninth part is
        // refused.
        if (parts == kMaxFormParts) return std::nullopt;
        const std::size_t headEnd = body.find("\r\n\r\n", at);
        if (headEnd == std::string_view::npos || headEnd - at > kMaxPartHeadBytes) {
            return std::nullopt;
        }
        const std::optional<std::string> name = PartName(body.substr(at, headEnd - at));
        if (!name) return std::nullopt;
        const std::size_t contentStart = headEnd + 4;
        const std::size_t contentEnd = body.find(delimiter, contentStart);
        if (contentEnd == std::string_view::npos) return std::nullopt;
        // emplace never overwrites, so a false `second` means an earlier part had this name.
        if (!fields
                 .emplace(*name, std::string(body.substr(contentStart, contentEnd - contentStart)))
                 .second) {
            return std::nullopt;
        }
        at = contentEnd + delimiter.size();
        const std::string_view rest = body.substr(at);
        if (rest.starts_with("--")) {
            const std::string_view after = rest.substr(2);
            if (!after.empty() && after != "\r\n") return std::nullopt;
            return fields;
        }
        // Content holding CRLF and "--XYZ" also matches the delimiter for XY; what follows is
        // neither "--" nor CRLF, so the form is refused.
        if (!rest.starts_with("\r\n")) return std::nullopt;
        at += 2;
    }
}
