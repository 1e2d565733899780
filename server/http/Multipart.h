// Reading a multipart/form-data body strictly: a boundary of 1 to 70 characters, a few parts,
// each with a short head naming its form field once; anything else is not a form.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

inline constexpr int kMaxFormParts = 8;
inline constexpr std::size_t kMaxPartHeadBytes = 1024;

// The boundary named by a Content-Type "multipart/form-data; boundary=...", or nothing.
std::optional<std::string> MultipartBoundary(std::string_view contentType);

// The fields of the body by name, or nothing when the body is not such a form (a part without
// a name, a name given twice, too many parts, a head too long, a missing last boundary).
std::optional<std::map<std::string, std::string>> ParseMultipart(std::string_view body,
                                                                 std::string_view boundary);
