#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvenda {

// Starts a program with an argument vector (never through a shell) and waits for it; returns
// its exit code, or -1 when it could not be started, crashed or did not finish in time.
using ProgramRunner =
    std::function<int(const std::string& program, const std::vector<std::string>& args)>;
ProgramRunner ProcessRunner();

// Starts a program the same way and returns what it wrote to its standard output, or nothing
// when it could not be started, failed (an exit code other than 0) or did not finish in time.
using ProgramOutput = std::function<std::optional<std::string>(
    const std::string& program, const std::vector<std::string>& args)>;
ProgramOutput ProcessOutput();

// Whether a program of that name is on the PATH.
using ProgramFinder = std::function<bool(const std::string& program)>;
ProgramFinder PathFinder();

} // namespace orvenda
