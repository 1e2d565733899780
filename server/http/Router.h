// Which handler a request's method and path reach: exact paths and paths ending in one name
// ("/boards/*" for "/boards/" and a slug), each with the methods it serves and the body type it
// takes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "server/http/HttpMessage.h"

class Router {
public:
    // `name` is the slug after a prefix route's path, empty for an exact one.
    using Handler = std::function<void(const HttpRequest& request, HttpResponse& response,
                                       std::string_view name)>;

    // `path` ending in "/*" matches one name of [a-z0-9-] in place of the '*'; `bodyType`, when
    // given, is the media type a request body must have ("application/json"), or several
    // separated by commas; `bodyBytes`,
    // when not 0, the largest body the route takes in place of the layer's own limit.
    void Add(std::string method, std::string path, Handler handler, std::string bodyType = {},
             std::size_t bodyBytes = 0);

    enum class Verdict { Found, NoPath, NoMethod, Options, WrongBodyType };
    struct Match {
        Verdict verdict = Verdict::NoPath;
        const Handler* handler = nullptr;
        std::string name;
        std::string allow;          // "GET, HEAD, OPTIONS" for a known path
        std::size_t bodyBytes = 0;  // of the route the method and path name, whatever the verdict
    };
    // HEAD is served as GET, and OPTIONS by the router itself.
    Match Find(const HttpRequest& request) const;

private:
    struct Route {
        std::string method;
        std::string path;
        Handler handler;
        std::string bodyType;
        std::size_t bodyBytes = 0;
    };
    static bool Matches(const Route& route, std::string_view path, std::string& name);

    std::vector<Route> routes_;
};
