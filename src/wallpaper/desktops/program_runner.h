#pragma once

#include <functional>
#include <string>
#include <vector>

namespace orvenda {

// Starts a program with an argument vector (never through a shell) and waits for it; returns
// its exit code, or -1 when it could not be started, crashed or did not finish in time.
using ProgramRunner =
    std::function<int(const std::string& program, const std::vector<std::string>& args)>;
ProgramRunner ProcessRunner();

// Whether a program of that name is on the PATH.
using ProgramFinder = std::function<bool(const std::string& program)>;
ProgramFinder PathFinder();

} // namespace orvenda
