// gzip through zlib, and reading Accept-Encoding.
#include "server/http/Gzip.h"

#include <zlib.h>

namespace {

constexpr std::size_t kWorthIt = 256;  // smaller bodies gain less than the header costs

// Matched by prefix, so that "text/html; charset=utf-8" counts as well. The comparison is
// case-sensitive, and an empty type matches nothing.
bool Compressible(std::string_view contentType) {
    for (std::string_view type : {"text/html", "text/css", "application/json"}) {
        if (contentType.starts_with(type)) return true;
    }
    return false;
}

}  // namespace

// Takes one comma-separated item at a time off the front and stops at the first that accepts. In
// "br, gzip;q=0.5", "br" is skipped, and the weight "0.5" has a 5, so gzip is taken.
bool AcceptsGzip(std::string_view acceptEncoding) {
    while (!acceptEncoding.empty()) {
        // The min turns npos into the length, so the last item, which has no comma after it, is
        // cut like the others.
        const std::size_t comma = std::min(acceptEncoding.find(','), acceptEncoding.size());
        std::string_view item = acceptEncoding.substr(0, comma);
        acceptEncoding.remove_prefix(std::min(comma + 1, acceptEncoding.size()));
        const std::size_t semicolon = std::min(item.find(';'), item.size());
        const std::string_view coding = TrimSpaces(item.substr(0, semicolon));
        if (!EqualsAsciiCase(coding, "gzip") && !EqualsAsciiCase(coding, "x-gzip") &&
            coding != "*") {
            continue;
        }
        // "q=0", "q=0.0", "q=0.000" refuse it; any other weight takes it.
        std::string_view parameters = TrimSpaces(item.substr(semicolon));
        bool refused = false;
        if (parameters.starts_with(';')) {
            parameters = TrimSpaces(parameters.substr(1));
            if (parameters.starts_with("q=") || parameters.starts_with("Q=")) {
                const std::string_view weight = TrimSpaces(parameters.substr(2));
                refused = !weight.empty() && weight.find_first_not_of("0.") == std::string::npos;
            }
        }
        if (!refused) return true;
    }
    return false;
}

std::string GzipBytes(std::string_view bytes) {
    z_stream stream{};
    // 15 window bits plus 16: a gzip header and trailer rather than a zlib one.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        return {};
    }
    // deflateBound gives the largest size this stream can need, so one deflate call with Z_FINISH
    // is enough and no output loop is needed.
    std::string packed(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    const int result = deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    // Anything but Z_STREAM_END means the member is incomplete; the empty string tells the caller
    // to keep the plain bytes.
    return result == Z_STREAM_END ? packed : std::string();
}

// Works on the finished answer and must run before Content-Length is set, because the body's size
// changes here. An answer that already has a Content-Encoding is left alone.
void GzipIfAccepted(const HttpRequest& request, HttpResponse& response) {
    if (!Compressible(response.contentType) || response.Header("Content-Encoding")) return;
    // Set before the size and Accept-Encoding checks, so that a plain answer carries it too: a
    // cache has to know that another client may get other bytes from the same address.
    response.Set("Vary", "Accept-Encoding");
    if (response.body.size() < kWorthIt) return;
    if (!AcceptsGzip(request.Header("Accept-Encoding").value_or(""))) return;
    std::string packed = GzipBytes(response.body);
    if (packed.empty()) return;
    response.body = std::move(packed);
    response.Set("Content-Encoding", "gzip");
}
