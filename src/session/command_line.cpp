/*
 * Turns the arguments into a CommandLine and words the help text. Parsing is one pass that sets
 * flags and collects the modes, followed by a check that the modes agree. It does not stop at a
 * mistake: the first one is kept in error and the flags are filled in regardless, so the caller
 * has to look at error itself. Messages go through Qt's translation under the context
 * "CommandLine".
 */
#include "session/command_line.h"

#include <QCoreApplication>

namespace orvenda {

namespace {

// A message of the command line in the user's language, with its arguments put in.
template <class... Args> std::string Translated(const char* text, const Args&... args) {
    // Several arguments are put in by one arg call, which replaces them in a single pass, so a
    // "%1" typed by the user inside an argument is not filled in again.
    return QCoreApplication::translate("CommandLine", text)
        .arg(QString::fromStdString(args)...)
        .toStdString();
}

// Tells whether the word after --check-webcams is an option or its list. An option added to the
// parser belongs here too, or it would be swallowed as a list.
bool IsOption(const std::string& arg) {
    for (const char* option : {"--check-webcams", "--once", "--verbose", "--help", "-h",
                               "--version", "--exit", "--refresh", "--show"})
        if (arg == option)
            return true;
    return false;
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    // Only the first argument counts; the loop then starts behind it, and a later "/hide" is not
    // recognised as the mode.
    cl.hide = !args.empty() && args.front() == "/hide";
    // The modes, in the order given: each runs the program in another way, so two of them
    // together (or one with "/hide", the tray's start) cannot both be meant.
    std::vector<std::string> modes;
    if (cl.hide)
        modes.push_back("/hide");
    // The first message wins. Mode conflicts are looked for after the loop, so an unknown option
    // is reported ahead of them.
    const auto refuse = [&cl](const std::string& why) {
        if (cl.error.empty())
            cl.error = why;
    };
    for (std::size_t i = cl.hide ? 1 : 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--check-webcams") {
            cl.checkWebcams = true;
            modes.push_back(arg);
            // The list is optional: "--check-webcams --verbose" leaves --verbose for the next
            // turn, while "--check-webcams 3,17" consumes both words. Something like "-5" is no
            // known option and is taken as the list.
            if (i + 1 < args.size() && !IsOption(args[i + 1])) {
                cl.webcamList = args[++i];
                // Set apart from webcamList, since an empty argument is a given list as well.
                cl.webcamListGiven = true;
            }
        } else if (arg == "--once") {
            cl.once = true;
            modes.push_back(arg);
        } else if (arg == "--verbose") {
            cl.verbose = true;
        } else if (arg == "--help" || arg == "-h") {
            cl.help = true;
        } else if (arg == "--version") {
            cl.version = true;
        } else if (arg == "--exit") {
            cl.exit = true;
            modes.push_back(arg);
        } else if (arg == "--refresh") {
            cl.refresh = true;
            modes.push_back(arg);
        } else if (arg == "--show") {
            cl.show = true;
            modes.push_back(arg);
        } else if (!arg.empty() && arg.front() == '-') {
            // QT_TRANSLATE_NOOP only marks the text for the translation tools; its context must
            // match the one Translated looks up.
            refuse(Translated(QT_TRANSLATE_NOOP("CommandLine", "unknown option \"%1\""), arg));
        } else {
            refuse(Translated(QT_TRANSLATE_NOOP("CommandLine", "unexpected argument \"%1\""), arg));
        }
    }
    // Comparing with the first is enough: if any two modes differ, at least one differs from it.
    // Repeating one, as in "--once --once", is allowed.
    for (std::size_t i = 1; i < modes.size(); ++i)
        if (modes[i] != modes[0]) {
            refuse(Translated(QT_TRANSLATE_NOOP("CommandLine", "%1 and %2 cannot be used together"),
                              modes[0], modes[i]));
            break;
        }
    return cl;
}

std::string UsageText(const std::string& programName) {
    // One arg call fills all three "%1" places, as Qt replaces every occurrence of the
    // lowest-numbered marker.
    return QCoreApplication::translate(
               "CommandLine",
               "Usage: %1 [/hide] [--verbose] | --exit | --refresh | --show\n"
               "       %1 --once [--verbose]\n"
               "       %1 --check-webcams [INDEX,...]\n"
               "Shows live webcam pictures as the desktop wallpaper.\n\n"
               "  /hide       start in the notification area without showing the window\n"
               "              (only as the first argument)\n"
               "  --verbose   log the start and end of every download\n"
               "  --exit      end the copy of this program that runs for this user: it restores\n"
               "              the user's wallpaper without asking and without saving the\n"
               "              settings; exits 1 when no copy runs\n"
               "  --refresh   the copy that runs for this user renews the pictures now, whatever\n"
               "              the refresh time; exits 1 when no copy runs\n"
               "  --show      the copy that runs for this user shows its window; exits 1 when no\n"
               "              copy runs\n"
               "  --once      download the pictures once, set the wallpaper and exit, without\n"
               "              window or tray (for timers and scripts); status 0 when a\n"
               "              wallpaper was set\n"
               "  --check-webcams [INDEX,...]\n"
               "              fetch the picture of every webcam (or of the rows given, counted\n"
               "              from 0), print what each gave and exit; status 0 when all gave a\n"
               "              picture\n"
               "  --help      show this help and exit\n"
               "  --version   show the version and exit\n")
        .arg(QString::fromStdString(programName))
        .toStdString();
}

} // namespace orvenda
