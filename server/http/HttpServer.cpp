// Connections of the HTTP layer: each one a small state machine on a strand of its own (wait
// for a request, read its head, read its body, hand it to a worker, write the answer), with
// one timer holding the deadline of whichever step it is in.
#include "server/http/HttpServer.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "server/http/Gzip.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using SteadyClock = std::chrono::steady_clock;

namespace {

using Answer = http::response<http::string_body>;

// After an answer that ends a connection, what the client still sends is read and dropped
// for a moment, so that closing does not reset the connection before the answer arrives.
constexpr std::chrono::milliseconds kLinger{2000};
// Drain closes the connection once more than this (1,048,576 bytes) has been dropped, even if
// kLinger has time left.
constexpr std::size_t kLingerBytes = 1 << 20;
constexpr std::size_t kDrainChunk = 4096;
// How long Accept waits after a failed accept, so that a lasting shortage does not make it spin.
constexpr std::chrono::milliseconds kAcceptPause{100};

// Turns a handler's answer into the message Beast writes. Every version but HTTP/1.0 is answered
// as 1.1.
std::unique_ptr<Answer> Serialize(HttpResponse response, bool head, bool keepAlive,
                                  unsigned version) {
    auto answer = std::make_unique<Answer>();
    answer->version(version == 10 ? 10 : 11);
    answer->result(static_cast<unsigned>(response.status));
    answer->reason(std::string(StatusPhrase(response.status)));
    for (const auto& [name, value] : response.headers) answer->insert(name, value);
    if (!response.contentType.empty()) answer->set(http::field::content_type, response.contentType);
    // Needs the version set above: Beast writes "Connection: close" for a 1.1 answer that ends the
    // connection, and "keep-alive" for a 1.0 answer that does not.
    answer->keep_alive(keepAlive);
    // These two statuses carry no body, so they leave before a length or body is set.
    if (response.status == 204 || response.status == 304) return answer;
    answer->content_length(response.body.size());
    // A HEAD answer states the length the body would have but sends none of it.
    if (!head) answer->body() = std::move(response.body);
    return answer;
}

}  // namespace

// A quarter of the cores, from 1 to 4: 8 cores give 2, 32 give 4. hardware_concurrency may return
// 0 when it does not know, which gives 1.
int DefaultIoThreads() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores / 4, 1, 4);
}

// Holds the two sets of threads: those running io_ do all socket work, and workers_ run the
// handlers. The acceptor and its pause timer are used on accepting_, each connection on its own
// strand, and the two maps, reached from all of them, under mutex_.
struct HttpServer::Impl {
    class Connection;

    Impl(HttpServerOptions options, Handler handler, Refusal refusal, Observer observer)
        : options_(std::move(options)),
          handler_(std::move(handler)),
          refusal_(std::move(refusal)),
          observer_(std::move(observer)),
          workers_(static_cast<std::size_t>(std::max(1, options_.workers))),
          accepting_(asio::make_strand(io_)),
          acceptor_(accepting_),
          acceptPause_(accepting_) {}

    int Bind(const std::string& host, int port);
    bool Run();
    void Stop();

    const HttpServerOptions options_;
    const Handler handler_;
    const Refusal refusal_;
    const Observer observer_;
    asio::io_context io_;
    asio::thread_pool workers_;

    void Accept();
    void Admit(tcp::socket socket);
    void Forget(Connection* connection, const std::string& peer, bool counted);

    asio::strand<asio::io_context::executor_type> accepting_;  // the acceptor's own
    tcp::acceptor acceptor_;
    asio::steady_timer acceptPause_;
    bool bound_ = false;
    // Atomic because Stop sets it on the acceptor's strand while connections read it on theirs.
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;  // over the two maps
    // Weak, so that the map does not keep a connection alive; the handlers of its pending
    // operations do that.
    std::unordered_map<Connection*, std::weak_ptr<Connection>> open_;
    // Open connections per peer address, without those from trusted proxies or those refused on
    // arrival.
    std::unordered_map<std::string, int> perAddress_;
};

// Lives as long as some pending handler holds its shared_ptr, and ends once Close has cancelled
// them all. Its state belongs to its strand: while a worker has the request, the worker touches
// only the server and the socket's executor.
class HttpServer::Impl::Connection : public std::enable_shared_from_this<Connection> {
public:
    // The buffer's limit is fixed here for the whole connection; reading beyond it fails with
    // buffer_overflow, which StatusOfReadError turns into a 431 or 413.
    Connection(Impl& server, tcp::socket socket, std::string peer, bool counted)
        : server_(server),
          socket_(std::move(socket)),
          timer_(socket_.get_executor()),
          buffer_(server.options_.limits.headBytes + server.options_.limits.bodyBytes +
                  kDrainChunk),
          peer_(std::move(peer)),
          counted_(counted) {}

    void Start() { NextRequest(); }
    tcp::socket::executor_type Executor() { return socket_.get_executor(); }
    // Answers `status` at once and ends the connection.
    void Refuse(int status);
    // The server is stopping: a connection with no request under way closes now; one that
    // has begun to send its request is answered first.
    void StopGently() {
        beast::error_code error;
        // Bytes already waiting mean that a request has begun. It is then read and answered, and
        // Dispatch, seeing stopping_, makes that answer the last.
        if (phase_ == Phase::Idle && socket_.available(error) == 0) Close();
    }

private:
    // Decides what a deadline does: Head and Body answer 408, Handling ignores it, and the others
    // close.
    enum class Phase { Idle, Head, Body, Handling, Writing, Closing };

    void NextRequest();
    void ReadHead();
    void OnHead(beast::error_code error);
    void ReadBody();
    void OnBody(beast::error_code error);
    void Dispatch();
    void Write(std::unique_ptr<Answer> answer, bool keepAlive);
    void Linger();
    void Drain();
    void Close();
    void Arm(std::chrono::milliseconds after);
    void OnDeadline();
    // A refusal's status for a failed read, or 0 when the connection just ends.
    int StatusOfReadError(beast::error_code error, int tooLarge) const;
    HttpRequest RequestSoFar() const;
    // The body limit of the route the head names.
    std::size_t BodyLimit() const;

    Impl& server_;
    tcp::socket socket_;
    asio::steady_timer timer_;
    unsigned generation_ = 0;  // of the armed deadline, so that a stale one is ignored
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    // The answer being written; async_write only refers to it, so it must stay here until the
    // write ends.
    std::unique_ptr<Answer> answer_;
    const std::string peer_;
    // Whether this connection was added to perAddress_, and so must be taken off again in Forget.
    const bool counted_;
    Phase phase_ = Phase::Idle;
    // Tells a read aborted by the deadline from one that failed by itself.
    bool timedOut_ = false;
    bool closed_ = false;
    int served_ = 0;
    std::size_t drained_ = 0;
    // Set at construction for connections refused on arrival, then anew by ReadHead for each
    // request.
    SteadyClock::time_point started_ = SteadyClock::now();
};

using Connection = HttpServer::Impl::Connection;

// Replaces the deadline in force. Resetting the timer cancels its old wait, but a wait that has
// already expired may have its handler queued without an error; the generation number makes that
// one do nothing.
void Connection::Arm(std::chrono::milliseconds after) {
    const unsigned generation = ++generation_;
    timer_.expires_after(after);
    timer_.async_wait([self = shared_from_this(), generation](beast::error_code error) {
        if (!error && generation == self->generation_) self->OnDeadline();
    });
}

void Connection::OnDeadline() {
    if (closed_) return;
    switch (phase_) {
        case Phase::Head:
        case Phase::Body:
            // The read in progress ends with operation_aborted and answers 408.
            timedOut_ = true;
            socket_.cancel();
            return;
        case Phase::Handling:
            return;
        default:
            Close();
    }
}

// Starts each round, the first from Start and later ones from Write. When stopping, it closes
// instead of waiting for a request.
void Connection::NextRequest() {
    if (closed_) return;
    if (server_.stopping_) {
        Close();
        return;
    }
    // A Beast parser reads one message only, so each request gets a new one, and the limits have
    // to be set on it again.
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(server_.options_.limits.headBytes));
    // The route is not known before the head is read: until then the largest limit holds, so
    // that a Content-Length within it passes the head, and OnHead applies the route's own.
    parser_->body_limit(
        std::max(server_.options_.limits.bodyBytes, server_.options_.largestBodyBytes));
    timedOut_ = false;
    answer_.reset();
    // These bytes have left the socket, so waiting for it to become readable could wait for data
    // that never comes.
    if (buffer_.size() > 0) {  // pipelined: the next request is here already
        ReadHead();
        return;
    }
    // An idle connection waits for readability without a buffer, so many of them cost little
    // memory.
    buffer_.shrink_to_fit();
    phase_ = Phase::Idle;
    Arm(server_.options_.limits.idle);
    socket_.async_wait(tcp::socket::wait_read,
                       [self = shared_from_this()](beast::error_code error) {
                           if (self->closed_ || self->phase_ != Phase::Idle) return;
                           if (error) {
                               self->Close();
                               return;
                           }
                           self->ReadHead();
                       });
}

// Runs once the first bytes are here, so the time reported to the observer leaves out the idle
// wait. One deadline covers the whole head, however slowly it trickles in.
void Connection::ReadHead() {
    phase_ = Phase::Head;
    started_ = SteadyClock::now();
    Arm(server_.options_.limits.headDeadline);
    http::async_read_header(
        socket_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnHead(error); });
}

// The caller passes what an overfull buffer means at its step: 431 while reading the head, 413 in
// the body.
int Connection::StatusOfReadError(beast::error_code error, int tooLarge) const {
    // Checked first, because the error itself is then only the operation_aborted that OnDeadline
    // caused.
    if (timedOut_) return 408;
    if (error == http::error::header_limit) return 431;
    if (error == http::error::body_limit) return 413;
    if (error == http::error::buffer_overflow) return tooLarge;
    // The remaining errors of Beast's HTTP category are parse errors. The three excluded here mean
    // the client closed the connection, and like socket errors they get no answer.
    if (error.category() == http::make_error_code(http::error::bad_field).category() &&
        error != http::error::end_of_stream && error != http::error::partial_message &&
        error != http::error::short_read) {
        return 400;  // a malformed request line, field, length or chunk
    }
    return 0;
}

void Connection::OnHead(beast::error_code error) {
    if (closed_) return;
    if (error) {
        const int status = StatusOfReadError(error, 431);
        status ? Refuse(status) : Close();
        return;
    }
    const auto& message = parser_->get();
    // Counts fields, not bytes: many short ones can fit within headBytes.
    if (static_cast<std::size_t>(std::distance(message.begin(), message.end())) >
        server_.options_.limits.fields) {
        Refuse(431);
        return;
    }
    // There is no body to read, as with most GET requests.
    if (parser_->is_done()) {
        Dispatch();
        return;
    }
    const std::size_t limit = BodyLimit();
    // A declared length over the route's limit is refused before any more of the body is read. A
    // chunked body declares none, so the limit given to the parser below stops it while reading.
    if (parser_->content_length() && *parser_->content_length() > limit) {
        Refuse(413);
        return;
    }
    parser_->body_limit(limit);
    // Such a client may hold its body back until told to go on, so the interim answer must be
    // written before ReadBody. The head's deadline is still running meanwhile.
    if (beast::iequals(message[http::field::expect], "100-continue")) {
        static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        asio::async_write(socket_, asio::buffer(kContinue.data(), kContinue.size()),
                          [self = shared_from_this()](beast::error_code failed, std::size_t) {
                              if (self->closed_) return;
                              failed ? self->Close() : self->ReadBody();
                          });
        return;
    }
    ReadBody();
}

void Connection::ReadBody() {
    phase_ = Phase::Body;
    Arm(server_.options_.limits.bodyDeadline);
    http::async_read(
        socket_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnBody(error); });
}

void Connection::OnBody(beast::error_code error) {
    if (closed_) return;
    if (error) {
        const int status = StatusOfReadError(error, 413);
        status ? Refuse(status) : Close();
        return;
    }
    Dispatch();
}

// What is known of the request so far, without header fields or body. Before any parser exists, as
// when a connection is refused on arrival, only the addresses are filled in.
HttpRequest Connection::RequestSoFar() const {
    HttpRequest request;
    request.peer = peer_;
    request.client = peer_;
    if (!parser_) return request;
    const auto& message = parser_->get();
    request.method = std::string(message.method_string());
    const std::string_view target(message.target().data(), message.target().size());
    const std::size_t question = target.find('?');
    request.path = std::string(target.substr(0, question));
    if (question != std::string_view::npos)
        request.query = std::string(target.substr(question + 1));
    return request;
}

// The options' bodyLimit sees method, path and query only, and 0 from it means the general limit.
// The result is capped at what the parser was allowed for the head: with bodyBytes 100 and
// largestBodyBytes 1000, a named 5000 becomes 1000.
std::size_t Connection::BodyLimit() const {
    const HttpServerOptions& options = server_.options_;
    if (!options.bodyLimit) return options.limits.bodyBytes;
    const std::size_t named = options.bodyLimit(RequestSoFar());
    if (named == 0) return options.limits.bodyBytes;
    return std::min(named, std::max(options.limits.bodyBytes, options.largestBodyBytes));
}

// Copies the request out of the parser and hands it to a worker, so that a slow handler holds up
// no I/O thread. Nothing is read from the socket until the answer is written, so pipelined
// requests are answered in order.
void Connection::Dispatch() {
    phase_ = Phase::Handling;
    // No deadline runs while the handler works; Write arms the next one.
    ++generation_;
    timer_.cancel();
    auto& message = parser_->get();
    HttpRequest request = RequestSoFar();
    for (const auto& field : message) {
        request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    }
    request.body = std::move(message.body());
    request.client =
        ClientAddress(peer_, request.Header("X-Forwarded-For"), server_.options_.trusted);
    const bool head = message.method() == http::verb::head;
    // With requestsPerConnection at 100, the first 99 answers keep the connection open and the
    // 100th closes it.
    const bool keepAlive = message.keep_alive() && !server_.stopping_ &&
                           ++served_ < server_.options_.limits.requestsPerConnection;
    const unsigned version = message.version();
    const auto started = started_;
    asio::post(server_.workers_, [self = shared_from_this(), request = std::move(request), head,
                                  keepAlive, version, started,
                                  busy = asio::make_work_guard(server_.io_)]() mutable {
        Impl& server = self->server_;
        HttpResponse response;
        try {
            server.handler_(request, response);
        } catch (...) {
            // Whatever the handler had put into the answer before throwing is replaced as a whole.
            response = server.refusal_(request, 500);
        }
        // Before Serialize, which takes Content-Length from the body. The observer therefore sees
        // the body as it will be sent.
        GzipIfAccepted(request, response);
        server.observer_(
            request, response,
            std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - started));
        auto answer = Serialize(std::move(response), head, keepAlive, version);
        // The I/O thread takes this connection back; this worker keeps no hold on it.
        const auto executor = self->socket_.get_executor();
        asio::post(executor, [self = std::move(self), answer = std::move(answer),
                              keepAlive]() mutable { self->Write(std::move(answer), keepAlive); });
    });
}

// Calls refusal_ and observer_ on the I/O thread, whereas Dispatch calls them on workers: both can
// run on several threads at once, and a slow one here delays other connections.
void Connection::Refuse(int status) {
    HttpRequest request = RequestSoFar();
    HttpResponse response = server_.refusal_(request, status);
    server_.observer_(
        request, response,
        std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - started_));
    Write(Serialize(std::move(response), false, false, 11), false);
}

void Connection::Write(std::unique_ptr<Answer> answer, bool keepAlive) {
    if (closed_) return;
    phase_ = Phase::Writing;
    answer_ = std::move(answer);
    Arm(server_.options_.limits.write);
    http::async_write(socket_, *answer_,
                      [self = shared_from_this(), keepAlive](beast::error_code error, std::size_t) {
                          if (self->closed_) return;
                          if (error) {
                              self->Close();
                          } else if (keepAlive) {
                              self->NextRequest();
                          } else {
                              self->Linger();
                          }
                      });
}

// Closes only the sending side, so the client sees the end of the answer while Drain reads on. The
// deadline is armed once and not again by each read, so the whole linger lasts at most kLinger.
void Connection::Linger() {
    phase_ = Phase::Closing;
    answer_.reset();
    beast::error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_send, ignored);
    Arm(kLinger);
    Drain();
}

void Connection::Drain() {
    // Empties the buffer first, so that the chunk always fits within its limit.
    buffer_.clear();
    socket_.async_read_some(buffer_.prepare(kDrainChunk),
                            [self = shared_from_this()](beast::error_code error, std::size_t got) {
                                if (self->closed_) return;
                                self->drained_ += got;
                                if (error || self->drained_ > kLingerBytes) {
                                    self->Close();
                                } else {
                                    self->Drain();
                                }
                            });
}

// May be called from any step: closed_ makes the second call do nothing, so the address is counted
// down once. Handlers still to come see closed_ and return, releasing their hold on the
// connection.
void Connection::Close() {
    if (closed_) return;
    closed_ = true;
    ++generation_;
    timer_.cancel();
    beast::error_code ignored;
    socket_.close(ignored);
    server_.Forget(this, peer_, counted_);
}

// Returns the port listened on, or -1. Port 0 lets the system choose, and the port it chose is
// returned. Only the first address the host resolves to is used. Must be called before Run.
int HttpServer::Impl::Bind(const std::string& host, int port) {
    beast::error_code error;
    tcp::resolver resolver(io_);
    const auto found = resolver.resolve(
        host, std::to_string(port), tcp::resolver::passive | tcp::resolver::numeric_service, error);
    if (error || found.empty()) return -1;
    const tcp::endpoint endpoint = found.begin()->endpoint();
    acceptor_.open(endpoint.protocol(), error);
    if (error) return -1;
    // Lets a restarted server bind while old connections on the port are still in TIME_WAIT.
    acceptor_.set_option(asio::socket_base::reuse_address(true), error);
    acceptor_.bind(endpoint, error);
    if (!error) acceptor_.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
        acceptor_.close(error);
        return -1;
    }
    bound_ = true;
    return acceptor_.local_endpoint().port();
}

// Blocks until Stop has been called and the last connection is done, because io_.run returns only
// when no work is left. The calling thread is one of the I/O threads: with ioThreads at 4, three
// more are started.
bool HttpServer::Impl::Run() {
    if (!bound_) return false;
    asio::post(accepting_, [this] { Accept(); });
    std::vector<std::thread> more;
    for (int i = 1; i < options_.ioThreads; ++i) more.emplace_back([this] { io_.run(); });
    io_.run();
    for (std::thread& thread : more) thread.join();
    workers_.join();
    return true;
}

// Only posts the work and returns, so it can be called from another thread while Run blocks. On
// the acceptor's strand it cannot overlap Admit, so no connection slips in after the list is
// taken.
void HttpServer::Impl::Stop() {
    asio::post(accepting_, [this] {
        stopping_ = true;
        beast::error_code ignored;
        acceptor_.close(ignored);
        acceptPause_.cancel();
        std::vector<std::shared_ptr<Connection>> open;
        {
            std::lock_guard lock(mutex_);
            for (auto& [raw, weak] : open_) {
                if (auto connection = weak.lock()) open.push_back(std::move(connection));
            }
        }
        for (auto& connection : open) {
            // Each connection is told on its own strand, since its phase and socket may not be
            // touched from this one.
            asio::post(connection->Executor(), [connection] { connection->StopGently(); });
        }
    });
}

void HttpServer::Impl::Accept() {
    // Every socket gets a new strand, so one connection's handlers never run at the same time
    // although several threads run io_.
    acceptor_.async_accept(asio::make_strand(io_),
                           [this](beast::error_code error, tcp::socket socket) {
                               if (stopping_) return;
                               if (error) {
                                   // Out of descriptors or memory: wait for connections to close,
                                   // then go on.
                                   acceptPause_.expires_after(kAcceptPause);
                                   acceptPause_.async_wait([this](beast::error_code cancelled) {
                                       if (!cancelled && !stopping_) Accept();
                                   });
                                   return;
                               }
                               Admit(std::move(socket));
                               Accept();
                           });
}

// Refuses by opening the connection all the same and letting it answer 503 or 429, so that the
// client learns why.
void HttpServer::Impl::Admit(tcp::socket socket) {
    beast::error_code error;
    const tcp::endpoint remote = socket.remote_endpoint(error);
    if (error) return;
    socket.set_option(tcp::no_delay(true), error);
    std::string peer = CanonicalAddress(remote.address().to_string());
    const HttpLimits& limits = options_.limits;
    int refusal = 0;
    // A trusted proxy brings many clients over one address, so the limit per address does not
    // apply to it; the total does.
    const bool counted = !IsTrusted(peer, options_.trusted);
    std::shared_ptr<Connection> connection;
    {
        std::lock_guard lock(mutex_);
        if (static_cast<int>(open_.size()) >= limits.connections) {
            refusal = 503;
        } else if (counted) {
            const auto held = perAddress_.find(peer);
            if (held != perAddress_.end() && held->second >= limits.connectionsPerAddress) {
                refusal = 429;
            }
        }
        connection =
            std::make_shared<Connection>(*this, std::move(socket), peer, counted && refusal == 0);
        // Refused connections are listed too, so they take up room in the total until they close.
        // Listing comes before the post below, so that Forget finds the entry.
        open_.emplace(connection.get(), connection);
        if (counted && refusal == 0) ++perAddress_[peer];
    }
    // From here on the connection runs on its own strand.
    asio::post(connection->Executor(), [connection, refusal] {
        refusal != 0 ? connection->Refuse(refusal) : connection->Start();
    });
}

void HttpServer::Impl::Forget(Connection* connection, const std::string& peer, bool counted) {
    std::lock_guard lock(mutex_);
    open_.erase(connection);
    if (!counted) return;
    const auto found = perAddress_.find(peer);
    // An address is dropped with its last connection, so the map does not grow with every client
    // ever seen.
    if (found != perAddress_.end() && --found->second <= 0) perAddress_.erase(found);
}

HttpServer::HttpServer(HttpServerOptions options, Handler handler, Refusal refusal,
                       Observer observer)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(handler), std::move(refusal),
                                   std::move(observer))) {}

HttpServer::~HttpServer() = default;

int HttpServer::Bind(const std::string& host, int port) {
    return impl_->Bind(host, port);
}

bool HttpServer::Run() {
    return impl_->Run();
}

void HttpServer::Stop() {
    impl_->Stop();
}
