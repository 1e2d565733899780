// The pipsquare-sim driver: builds the program on the headless host exactly as the real
// executable does, then reads one command a line and reports what happens.
#pragma once

#include <istream>
#include <ostream>

#include "hosts/headless/HeadlessHost.h"

// Runs the whole program; returns its exit code. Output is flushed after every command.
int RunDriver(const HeadlessOptions& options, std::istream& in, std::ostream& out);
