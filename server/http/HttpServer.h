// The ranking server's HTTP/1.1 layer, on Boost.Beast and Asio: a few threads run every
// connection's input and output, and the handler runs on a bounded pool of workers, so an
// idle or slow connection costs a socket and a small buffer, never a thread. What any one
// connection may cost is capped: the size of its head and body, a deadline for each, and
// the number of connections one address may hold open.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/http/ClientAddress.h"
#include "server/http/HttpMessage.h"

struct HttpLimits {
    std::size_t headBytes = 8192;  // request line and fields; more is answered 431
    std::size_t fields = 64;       // header fields; more is answered 431
    std::size_t bodyBytes = 4096;  // more is answered 413, at once for a Content-Length
    // From the first byte of a request to its last field, and from there to its body's end;
    // a client that sends slowly is answered 408 when its deadline passes, however steadily
    // it sends.
    std::chrono::milliseconds headDeadline{10000};
    std::chrono::milliseconds bodyDeadline{10000};
    std::chrono::milliseconds idle{5000};    // a kept-alive connection waiting for a request
    std::chrono::milliseconds write{10000};  // to send one answer
    int connectionsPerAddress = 64;  // beyond it a new connection is answered 429 (proxies exempt)
    int connections = 10000;         // in all; beyond it new connections are answered 503
    int requestsPerConnection = 1000;
};

// A few, on a machine with cores to spare; one on a small one.
int DefaultIoThreads();

// A few, on a machine with cores to spare; one on a small one.
int DefaultIoThreads();

struct HttpServerOptions {
    HttpLimits limits;
    int workers = 64;                   // handlers running at once
    std::vector<AddressRange> trusted;  // proxies whose X-Forwarded-For is believed
    // Threads for the connections' input and output: each connection is served by one at a
    // time, and none of them ever waits for a handler.
    int ioThreads = DefaultIoThreads();
    // A route's own body limit, asked once the head is read (the request holds its method,
    // path and query); without it, or when it answers 0, `limits.bodyBytes` holds. No answer
    // may exceed `largestBodyBytes`.
    std::function<std::size_t(const HttpRequest& head)> bodyLimit;
    std::size_t largestBodyBytes = 0;
};

class HttpServer {
public:
    // Runs on a worker. A HEAD request is answered as GET would be, without the body.
    using Handler = std::function<void(const HttpRequest& request, HttpResponse& response)>;
    // The answer to a request the layer refuses itself (400, 408, 413, 429, 431, 503); the
    // request may hold only its method and path, or nothing.
    using Refusal = std::function<HttpResponse(const HttpRequest& request, int status)>;
    // Called once for every answer given, with the time since the request's first byte.
    using Observer = std::function<void(const HttpRequest& request, const HttpResponse& response,
                                        std::chrono::microseconds took)>;

    HttpServer(HttpServerOptions options, Handler handler, Refusal refusal, Observer observer);
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;
    ~HttpServer();

    // Binds the listening socket; port 0 takes a free one. Returns the port, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop. False when there was nothing to serve on.
    bool Run();
    // From any thread: stops taking connections, lets the requests being handled finish
    // and be answered, and closes the rest; Run then returns.
    void Stop();

    struct Impl;  // in the .cpp

private:
    std::unique_ptr<Impl> impl_;
};
