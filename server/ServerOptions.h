// The command line of pipsquare-ranking, and the settings file that may stand in for it.
#pragma once

#include <string>
#include <vector>

#include "server/http/ClientAddress.h"
#include "server/http/RequestLog.h"

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string database = "sqlite:ranking.db";
    std::string settings = "ranking.ini";
    // The program that plays an entry's replay; empty: pipsquare-replay-check beside this one.
    std::string replayChecker;
    int submissionsPerMinute = 60;
    int threads = 64;
    int connectionsPerAddress = 64;
    int requestSeconds = 10;  // to send a request's head, and again its body
    std::vector<AddressRange> trustedProxies;
    LogFormat logFormat = LogFormat::Plain;
};

struct ParsedOptions {
    bool ok = false;
    bool help = false;
    ServerOptions options;
    std::string error;
};

// `--config PATH` reads the file's settings in its place: one "name = value" a line, the
// names those of the options without their dashes, '#' starting a comment. Options after it
// on the command line override it; --trusted-proxy adds to the list wherever it is given.
ParsedOptions ParseServerOptions(const std::vector<std::string>& arguments);

// The settings of a file as command-line arguments, or the reason it is not readable.
bool ReadConfigFile(const std::string& path, std::vector<std::string>& arguments,
                    std::string& error);

// "ADDR:PORT", with an IPv6 address in brackets: "[::1]:8080". False when it is not that.
bool ParseListenAddress(const std::string& text, std::string& host, int& port);

extern const char* const kServerUsage;
