// pipsquare-sim: the whole program on the headless host, driven by commands on stdin.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "hosts/headless/Driver.h"
#include "hosts/headless/ReplayDriver.h"

namespace {

// Turns the command line into HeadlessOptions and gives control to RunDriver, or to RunReplay when
// a replay file is named. Arguments it can't use print the usage and end with code 2. RunReplay
// receives only the file, so the other options have no effect on it.
int Usage() {
    std::cerr << "usage: pipsquare-sim [--epoch SECONDS] [--screen-height PX] [--nt 0|1] "
                 "[--size W H] [--replay FILE]\n";
    return 2;
}

bool ParseNumber(const char* text, long long& value) {
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    // Rejects empty text and trailing characters, as in "12x".
    return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    HeadlessOptions options;
    const char* replay = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--replay") {
            if (++i >= argc) return Usage();
            replay = argv[i];
            continue;
        }
        // An unknown flag is taken to have one value and is refused further down.
        const int needed = flag == "--size" ? 2 : 1;
        // "--size 640" alone stops here: 1 + 2 >= 3.
        if (i + needed >= argc) return Usage();
        long long a = 0, b = 0;
        if (!ParseNumber(argv[i + 1], a) || (needed == 2 && !ParseNumber(argv[i + 2], b))) {
            return Usage();
        }
        if (flag == "--epoch") {
            options.epoch = a;
        } else if (flag == "--screen-height") {
            options.screenHeight = static_cast<int>(a);
        } else if (flag == "--nt") {
            options.ntFamily = a != 0;
        } else if (flag == "--size") {
            options.width = static_cast<int>(a);
            options.height = static_cast<int>(b);
        } else {
            return Usage();
        }
        // Skips the values; the loop's own step passes the flag.
        i += needed;
    }
    std::ios::sync_with_stdio(false);
    if (replay != nullptr) return RunReplay(replay, std::cout);
    return RunDriver(options, std::cin, std::cout);
}
