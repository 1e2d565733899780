// Writing out the deployed nginx site for loopback, starting nginx on it and stopping it.
#include "server/testing/NginxFront.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

// A port free now; nginx is started on it and tried again on another if it was taken since.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    // The zeroed sin_port asks the kernel for an unused port, and getsockname reads its choice
    // back; port stays 0 when either call fails.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

// A completed handshake on loopback is the sign that nginx is up: nothing is sent, and each probe
// uses a fresh socket. Launch polls this until it succeeds.
bool Accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces every match of `pattern`, but insists on at least one first, so a deployed site that
// has drifted from these patterns stops the test instead of going out half adapted. `replacement`
// is a regex format string, in which $ sequences are expanded. `site` serves only the error
// message; callers pass the text as it was read.
std::string Replaced(const std::string& text, const std::string& pattern,
                     const std::string& replacement, const std::string& site) {
    const std::regex found(pattern);
    if (!std::regex_search(text, found)) {
        throw std::runtime_error("the nginx site no longer has " + pattern + ":\n" + site);
    }
    return std::regex_replace(text, found, replacement);
}

}  // namespace

// An unset variable and an empty one both fall back to the default path.
std::string NginxFront::Program() {
    const char* chosen = std::getenv("PIPSQUARE_NGINX");
    return chosen && *chosen ? chosen : "/usr/sbin/nginx";
}

NginxFront::NginxFront(const std::string& siteFile, const std::vector<int>& upstreamPorts,
                       const std::string& webRoot, bool openRates) {
    if (!std::filesystem::exists(Program())) {
        throw std::runtime_error("no " + Program() + " (Debian package nginx)");
    }
    const std::string original = ReadAll(siteFile);
    if (original.empty()) throw std::runtime_error("cannot read " + siteFile);
    // mkdtemp writes the chosen name over the six X's in place, so it needs a string of its own to
    // change.
    std::string folder = (std::filesystem::temp_directory_path() / "pipsquare-nginx-XXXXXX");
    if (!mkdtemp(folder.data())) throw std::runtime_error("mkdtemp failed");
    folder_ = folder;
    // Run as root, nginx's workers become nobody, who must reach the page folder.
    std::filesystem::permissions(folder_, std::filesystem::perms(0755));

    std::string upstreams;
    // The site's single server line becomes one line per port: 9001 and 9002 give two. With
    // max_fails=1 and fail_timeout=5s, one failed attempt takes a server out of rotation for five
    // seconds.
    for (int port : upstreamPorts) {
        upstreams += "server 127.0.0.1:" + std::to_string(port) + " max_fails=1 fail_timeout=5s;\n";
    }
    std::string site = Replaced(original, R"(server 127\.0\.0\.1:8080[^;]*;)", upstreams, original);
    // The IPv6 listener goes entirely, since it would still claim port 80. The IPv4 one stays in
    // the text for now, because its port changes with each attempt below.
    site = Replaced(site, R"(listen \[::\]:80;)", "", original);
    site = Replaced(site, R"(/var/cache/nginx/pipsquare-ranking)", folder_ + "/cache", original);
    site = Replaced(site, R"(/usr/share/pipsquare/web/)", webRoot + "/", original);
    if (openRates) {
        // The space before zone= keeps limit_req_zone out of the match: the zones stay declared
        // and only their uses are removed.
        site = Replaced(site, R"(limit_req zone=[^;]*;)", "", original);
        site = Replaced(site, R"(limit_conn pipsquare_connections \d+;)", "", original);
    }
    // Kept with "listen 80;" still in it, so each attempt can put its own port into the same text.
    site_ = site;

    std::string error;
    for (int attempt = 0; attempt < 5; ++attempt) {
        port_ = FreePort();
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before Launch starts nginx on it.
        std::ofstream(folder_ + "/site.conf") << Replaced(
            site_, R"(listen 80;)", "listen 127.0.0.1:" + std::to_string(port_) + ";", original);
        if (Launch(error)) return;
    }
    // No destructor runs for a constructor that throws, so the folder is removed here.
    std::filesystem::remove_all(folder_);
    throw std::runtime_error("nginx did not start: " + error);
}

// Starts nginx on port_, for which site.conf must already be written. True once the port accepts
// connections; otherwise the child is gone, pid_ is -1 again and `error` holds the log, so the
// constructor can try another port.
bool NginxFront::Launch(std::string& error) {
    const std::string root = geteuid() == 0 ? "user nobody nogroup;\n" : "";
    // "daemon off" keeps the forked child as the nginx master, so pid_ is the process to signal
    // and reap. The pid file, log and temporary paths all lie in folder_, so no system folder has
    // to be writable.
    std::ofstream(folder_ + "/nginx.conf")
        << root << "daemon off;\nworker_processes 2;\npid " << folder_ << "/nginx.pid;\n"
        << "error_log " << folder_ << "/error.log warn;\n"
        << "events { worker_connections 4096; }\n"
        << "http {\n  include /etc/nginx/mime.types;\n  default_type application/octet-stream;\n"
        << "  access_log off;\n"
        << "  client_body_temp_path " << folder_ << "/body;\n"
        << "  proxy_temp_path " << folder_ << "/proxy;\n"
        << "  fastcgi_temp_path " << folder_ << "/fastcgi;\n"
        << "  uwsgi_temp_path " << folder_ << "/uwsgi;\n"
        << "  scgi_temp_path " << folder_ << "/scgi;\n"
        << "  include " << folder_ << "/site.conf;\n}\n";
    // Built before the fork, so the child allocates nothing before execl; another thread could
    // have held the heap's lock at the fork.
    const std::string program = Program();
    const std::string prefix = folder_ + "/";
    const std::string config = folder_ + "/nginx.conf";
    const std::string errors = folder_ + "/error.log";
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // -e sends messages from before the configuration is read to the same log, so a rejected
        // configuration shows up in `error` too.
        execl(program.c_str(), program.c_str(), "-p", prefix.c_str(), "-c", config.c_str(), "-e",
              errors.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Accepts(port_)) return true;
        int status = 0;
        // A child that has exited is reaped here, which ends the wait early instead of using up
        // the 20 seconds.
        if (waitpid(pid_, &status, WNOHANG) == pid_) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Zero means the child still runs after the deadline. If the loop above already reaped it,
    // waitpid returns -1 and nothing is killed, as the number may by then belong to another
    // process.
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
    error = ReadAll(errors);
    return false;
}

NginxFront::~NginxFront() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);  // a fast shutdown
        // Waiting first means nginx no longer uses the folder when it is removed.
        waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}
