#pragma once

#include <string>
#include <vector>

namespace orvenda {

struct CommandLine {
    bool hide = false;    // "/hide" as the first argument, exactly: start in the tray
    bool verbose = false; // --verbose: log every download
    bool help = false;
    bool version = false;
    // --check-webcams [INDEX,...]: check the webcams' addresses and exit. The list is the
    // argument after the option unless that starts with '-'; empty means every row.
    bool checkWebcams = false;
    // --once: one refresh round without window or tray, then exit.
    bool once = false;
    std::string webcamList;
    bool exit = false; // --exit: end the running copy without saving, and exit
};

// args excludes the program name. "/hide" counts only as the first argument and only in that
// spelling, as the autostart entry writes it; the "--" options are recognised anywhere and
// anything else is ignored.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText(const std::string& programName);

} // namespace orvenda
