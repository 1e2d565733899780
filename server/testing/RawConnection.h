// A bare TCP connection to a server on loopback, for requests no HTTP library would send:
// from a chosen source address, sent in pieces, malformed or endless.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

struct RawAnswer {
    int status = 0;    // 0 when no status line came
    std::string head;  // the status line and fields
    std::string body;
    std::optional<std::string> Header(std::string_view name) const;
};

class RawConnection {
public:
    // Connects to 127.0.0.1:`port` from `source` (any 127.x.y.z on Linux). Throws
    // std::runtime_error when it cannot.
    explicit RawConnection(int port, const std::string& source = "127.0.0.1");
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    ~RawConnection();

    // False once the server has closed or reset the connection.
    bool Send(std::string_view bytes);
    // Reads one answer: its head, then (unless `headOnly`, as for HEAD) as much body as
    // Content-Length says, stopping early when the connection ends or `patience` passes.
    RawAnswer Read(std::chrono::milliseconds patience = std::chrono::seconds(10),
                   bool headOnly = false);
    // Whether anything (or the end) has arrived, without waiting.
    bool Arrived();
    // Whether the server ends the connection within `patience`, reading and dropping what
    // else it sends.
    bool EndsWithin(std::chrono::milliseconds patience);

private:
    // Appends what arrives within `until` to pending_; false at the connection's end.
    bool Receive(std::chrono::steady_clock::time_point until);

    int fd_ = -1;
    std::string pending_;
    bool ended_ = false;
};
