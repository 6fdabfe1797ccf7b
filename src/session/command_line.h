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
    // argument after the option unless that is another option; none means every row.
    bool checkWebcams = false;
    bool webcamListGiven = false; // an argument was taken as the list (it may be malformed)
    // --once: one refresh round without window or tray, then exit.
    bool once = false;
    std::string webcamList;
    bool exit = false; // --exit: end the running copy without saving, and exit
    // --refresh: the running copy starts a round now; --show: it shows its window. Both exit
    // at once, with status 1 when no copy runs.
    bool refresh = false;
    bool show = false;
    // Why the command line is refused (an unknown option such as "--bogus" or
    // "--check-webcams=5", a stray word, two modes); empty when it is not. The program then prints
    // it with the usage and exits with status 2.
    std::string error;
};

// args excludes the program name. "/hide" counts only as the first argument and only in that
// spelling, as the autostart entry writes it; the options are recognised anywhere. Refused
// (error): an unknown option, a word that is neither an option nor the list of
// --check-webcams ("/hide" in another place or spelling among them), and two modes together
// (--once, --check-webcams, --exit, --refresh, --show, and "/hide", which starts the tray
// program).
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The exit status of a refused command line.
inline constexpr int kUsageStatus = 2;

std::string UsageText(const std::string& programName);

} // namespace orvenda
