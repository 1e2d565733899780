// Debian's nginx in front of ranking servers on loopback, for tests and benchmarks: the site
// of deploy/nginx as an operator installs it, pointed at the given servers, run unprivileged
// with a prefix and configuration of its own in a temporary folder.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class NginxFront {
public:
    // Reads the site from `siteFile` and serves it on a free loopback port, in front of
    // the servers on `upstreamPorts` and with the static page folder `webRoot`. With
    // `openRates` the per-address rate and connection limits are lifted (a test's clients
    // all share one address). Throws std::runtime_error with nginx's own words when it does
    // not start.
    NginxFront(const std::string& siteFile, const std::vector<int>& upstreamPorts,
               const std::string& webRoot, bool openRates);
    NginxFront(const NginxFront&) = delete;
    NginxFront& operator=(const NginxFront&) = delete;
    ~NginxFront();

    int Port() const { return port_; }
    // The site as it was written out, for a failing test to show.
    const std::string& Site() const { return site_; }

    static std::string Program();

private:
    bool Launch(std::string& error);

    std::string folder_;
    std::string site_;
    pid_t pid_ = -1;
    int port_ = 0;
};
