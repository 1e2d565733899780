// The command line of pipsquare-ranking.
#pragma once

#include <string>
#include <vector>

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string database = "sqlite:ranking.db";
    std::string settings = "ranking.ini";
    int submissionsPerMinute = 20;
    int threads = 64;
};

struct ParsedOptions {
    bool ok = false;
    bool help = false;
    ServerOptions options;
    std::string error;
};

ParsedOptions ParseServerOptions(const std::vector<std::string>& arguments);

// "ADDR:PORT", with an IPv6 address in brackets: "[::1]:8080". False when it is not that.
bool ParseListenAddress(const std::string& text, std::string& host, int& port);

extern const char* const kServerUsage;
