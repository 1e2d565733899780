// Matching requests to routes, with the methods a path serves for Allow.
#include "server/http/Router.h"

void Router::Add(std::string method, std::string path, Handler handler, std::string bodyType,
                 std::size_t bodyBytes) {
    routes_.push_back(
        {std::move(method), std::move(path), std::move(handler), std::move(bodyType), bodyBytes});
}

namespace {

bool TakesType(std::string_view types, std::string_view type) {
    while (!types.empty()) {
        const std::size_t comma = types.find(',');
        // An exact comparison with nothing trimmed, so a list must be written without spaces after
        // its commas.
        if (types.substr(0, comma) == type) return true;
        types = comma == std::string_view::npos ? std::string_view() : types.substr(comma + 1);
    }
    return false;
}

}  // namespace

bool Router::Matches(const Route& route, std::string_view path, std::string& name) {
    if (!route.path.ends_with("/*")) return path == route.path;
    const std::string_view prefix = std::string_view(route.path).substr(0, route.path.size() - 1);
    if (!path.starts_with(prefix) || path.size() == prefix.size()) return false;
    const std::string_view rest = path.substr(prefix.size());
    for (char c : rest) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    }
    name = std::string(rest);
    return true;
}

Router::Match Router::Find(const HttpRequest& request) const {
    Match match;
    const std::string method = request.method == "HEAD" ? std::string("GET") : request.method;
    const Route* found = nullptr;
    std::vector<std::string> methods;
    for (const Route& route : routes_) {
        std::string name;
        if (!Matches(route, request.path, name)) continue;
        methods.push_back(route.method);
        if (route.method == "GET") methods.push_back("HEAD");
        // The scan goes on after a hit, because later routes may add methods to `allow`.
        if (!found && route.method == method) {
            found = &route;
            match.name = std::move(name);
            match.bodyBytes = route.bodyBytes;
        }
    }
    // No route has this path: the verdict stays NoPath and `allow` empty.
    if (methods.empty()) return match;
    methods.push_back("OPTIONS");
    for (const std::string& allowed : methods) {
        match.allow += (match.allow.empty() ? "" : ", ") + allowed;
    }
    if (request.method == "OPTIONS") {
        match.verdict = Verdict::Options;
    } else if (!found) {
        // Must precede the body type test, which dereferences `found`.
        match.verdict = Verdict::NoMethod;
    } else if (!found->bodyType.empty() && !TakesType(found->bodyType, request.MediaType())) {
        match.verdict = Verdict::WrongBodyType;
    } else {
        match.verdict = Verdict::Found;
        // Points into routes_, so a later Add, which may reallocate the vector, can leave it
        // dangling.
        match.handler = &found->handler;
    }
    return match;
}
