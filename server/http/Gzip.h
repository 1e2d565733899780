// gzip for the answers worth it: HTML, JSON and CSS of some size, when the client takes it.
#pragma once

#include <string>
#include <string_view>

#include "server/http/HttpMessage.h"

// Whether an Accept-Encoding value takes gzip ("gzip", "x-gzip" or "*", not at q=0).
bool AcceptsGzip(std::string_view acceptEncoding);
// The bytes as a gzip member; empty when zlib fails.
std::string GzipBytes(std::string_view bytes);
// Compresses the answer's body when the request accepts gzip and the body is text worth it;
// marks every such answer as varying by Accept-Encoding.
void GzipIfAccepted(const HttpRequest& request, HttpResponse& response);
