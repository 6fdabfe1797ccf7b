/*
 * Turns the argument list into a set of flags and supplies the help text; nothing is printed or
 * carried out here, so acting on the flags is left to the caller.
 */
#include "app/command_line.h"

namespace orvenda {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    // The test for an empty list must come first, since front() on an empty vector is undefined.
    cl.hide = !args.empty() && args.front() == "/hide";
    // Flags are only ever switched on, so order and repetition don't matter. A "/hide" matches
    // none of these branches and passes through.
    for (const std::string& arg : args) {
        if (arg == "--verbose")
            cl.verbose = true;
        else if (arg == "--help" || arg == "-h")
            cl.help = true;
        else if (arg == "--version")
            cl.version = true;
        else if (arg == "--exit")
            cl.exit = true;
    }
    return cl;
}

std::string UsageText(const std::string& programName) {
    return "Usage: " + programName +
           " [/hide] [--verbose] | --exit\n"
           "Shows live webcam pictures as the desktop wallpaper.\n\n"
           "  /hide       start in the notification area without showing the window\n"
           "              (only as the first argument)\n"
           "  --verbose   log the start and end of every download\n"
           "  --exit      end the copy of this program that runs for this user: it restores\n"
           "              the user's wallpaper without asking and without saving the\n"
           "              settings; exits 1 when no copy runs\n"
           "  --help      show this help and exit\n"
           "  --version   show the version and exit\n";
}

} // namespace orvenda
