// Bare loopback connections for hostile-client tests and benchmarks.
#include "server/testing/RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <stdexcept>

namespace {

// Field names compare without regard to case. The casts matter because tolower is undefined for
// negative char values.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Starts at the first line break, which skips the status line. When a field is repeated, the first
// one wins; spaces before the value are dropped.
std::optional<std::string> RawAnswer::Header(std::string_view name) const {
    std::size_t start = head.find("\r\n");
    // The head keeps its last line break, which ends the loop. In "HTTP/1.1 200 OK\r\nA: b\r\n",
    // 23 bytes long, the breaks are at 15 and 21: the line from 17 to 21 is read, then 21 + 2 is
    // no longer below 23.
    while (start != std::string::npos && start + 2 < head.size()) {
        start += 2;
        const std::size_t end = std::min(head.find("\r\n", start), head.size());
        const std::string_view line = std::string_view(head).substr(start, end - start);
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos && SameName(line.substr(0, colon), name)) {
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
            return std::string(value);
        }
        start = end;
    }
    return std::nullopt;
}

RawConnection::RawConnection(int port, const std::string& source) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) throw std::runtime_error("no socket");
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    // Binding before connecting fixes the source address; the source port is zero, so the kernel
    // picks one.
    if (bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(fd_);
        throw std::runtime_error("cannot connect from " + source + " to port " +
                                 std::to_string(port));
    }
}

RawConnection::~RawConnection() {
    if (fd_ >= 0) close(fd_);
}

// True means the kernel took every byte, not that the server has read them. MSG_NOSIGNAL turns a
// closed connection into an error return instead of a SIGPIPE that would end the test program.
bool RawConnection::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Makes at most one recv. Running out of time also returns true, so callers that loop must check
// the clock themselves.
bool RawConnection::Receive(std::chrono::steady_clock::time_point until) {
    if (ended_) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    pollfd ready{fd_, POLLIN, 0};
    // The check comes before poll because a negative timeout would make it wait forever.
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) return true;
    char buffer[16384];
    const ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
    // An orderly close (0) and an error such as a reset (-1) both count as the end, and ended_
    // keeps later calls off the socket.
    if (got <= 0) {
        ended_ = true;
        return false;
    }
    pending_.append(buffer, static_cast<std::size_t>(got));
    return true;
}

// Takes exactly one answer from the front of pending_; bytes beyond it stay there for the next
// call, as when several requests were sent together.
RawAnswer RawConnection::Read(std::chrono::milliseconds patience, bool headOnly) {
    const auto until = std::chrono::steady_clock::now() + patience;
    RawAnswer answer;
    std::size_t headEnd;
    while ((headEnd = pending_.find("\r\n\r\n")) == std::string::npos) {
        if (!Receive(until) || std::chrono::steady_clock::now() >= until) {
            // The last Receive may have completed the head just as the time ran out, so look once
            // more before giving up.
            headEnd = pending_.find("\r\n\r\n");
            if (headEnd == std::string::npos) return answer;
            break;
        }
    }
    // Two bytes past headEnd keep the last field's line break, which Header relies on; four also
    // remove the blank line from pending_.
    answer.head = pending_.substr(0, headEnd + 2);
    pending_.erase(0, headEnd + 4);
    if (answer.head.starts_with("HTTP/1.") && answer.head.size() > 12) {
        // "HTTP/1.1 " is nine characters, so the three status digits start at offset 9.
        answer.status = std::atoi(answer.head.c_str() + 9);
    }
    // An answer to HEAD may name a length although no body follows. Without the field the length
    // is 0, and whatever comes after the head stays in pending_.
    const std::size_t length =
        headOnly ? 0 : std::stoul(answer.Header("Content-Length").value_or("0"));
    while (pending_.size() < length && Receive(until) && std::chrono::steady_clock::now() < until) {
    }
    answer.body = pending_.substr(0, std::min(length, pending_.size()));
    pending_.erase(0, answer.body.size());
    return answer;
}

bool RawConnection::Arrived() {
    Receive(std::chrono::steady_clock::now() + std::chrono::milliseconds(1));
    return ended_ || !pending_.empty();
}

// Discards pending_ on each round, so an endless sender cannot fill memory, but an answer not yet
// read is lost as well.
bool RawConnection::EndsWithin(std::chrono::milliseconds patience) {
    const auto until = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < until) {
        if (!Receive(until)) return true;
        pending_.clear();
    }
    // Matters when `patience` is zero and the loop never runs: an end seen earlier still counts.
    return ended_;
}
