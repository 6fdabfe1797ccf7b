/*
 * Splits command lines from desktop entries and systemd units into argv, and answers nullopt for
 * text that breaks the rules it checks. A desktop Exec value goes through three passes in a fixed
 * order: UnescapeStringValue on the whole text, quoting and splitting in ParseDesktopExec, then
 * UndoFieldCodes on each argument. DesktopEntryValue returns its value still escaped, which is the
 * form ParseDesktopExec takes. ParseSystemdExec handles escapes, quotes and percent signs in a
 * single pass and uses none of the helpers.
 */
#include "desktop_exec_parser.h"

#include <sstream>

namespace orvenda::test {

namespace {

// Each backslash takes the next character with it, so four backslashes in the file become two
// here, and the quoting pass then turns those two into one.
std::optional<std::string> UnescapeStringValue(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            out += value[i];
            continue;
        }
        if (++i == value.size())
            return std::nullopt;
        switch (value[i]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

// "50%%" gives "50%", while "%f" and a lone percent sign at the end give nullopt.
std::optional<std::string> UndoFieldCodes(const std::string& arg) {
    std::string out;
    for (std::size_t i = 0; i < arg.size(); ++i) {
        if (arg[i] != '%') {
            out += arg[i];
            continue;
        }
        if (i + 1 == arg.size() || arg[i + 1] != '%')
            return std::nullopt;
        out += '%';
        ++i;
    }
    return out;
}

} // namespace

std::optional<std::vector<std::string>> ParseDesktopExec(const std::string& value) {
    const auto command = UnescapeStringValue(value);
    if (!command)
        return std::nullopt;
    // The percent sign is not listed, so it passes the split and is judged by UndoFieldCodes. The
    // single quote is listed, so it cannot be used for quoting.
    const std::string reservedOutside = "\t\n\"'\\><~|&;$*?#()`";
    std::vector<std::string> argv;
    std::string current;
    bool inArgument = false;
    for (std::size_t i = 0; i < command->size(); ++i) {
        const char c = (*command)[i];
        if (c == ' ') {
            // The flag decides, not the length of current, so an argument written as "" is kept as
            // an empty string and a run of spaces adds nothing.
            if (inArgument)
                argv.push_back(current);
            current.clear();
            inArgument = false;
            continue;
        }
        if (c == '"') {
            if (inArgument)
                return std::nullopt; // quotes must enclose a whole argument
            inArgument = true;
            bool closed = false;
            // Moves the same index as the outer loop and stops on the closing quote, so the outer
            // increment steps past it.
            for (++i; i < command->size(); ++i) {
                const char q = (*command)[i];
                if (q == '"') {
                    closed = true;
                    break;
                }
                if (q == '\\') {
                    if (++i == command->size())
                        return std::nullopt;
                    const char e = (*command)[i];
                    if (e != '"' && e != '`' && e != '$' && e != '\\')
                        return std::nullopt;
                    current += e;
                    continue;
                }
                if (q == '`' || q == '$')
                    return std::nullopt; // must be escaped inside quotes
                current += q;
            }
            // inArgument stays true after the closing quote; the space or the end of the text that
            // must follow is what stores the argument.
            if (!closed || (i + 1 < command->size() && (*command)[i + 1] != ' '))
                return std::nullopt;
            continue;
        }
        if (reservedOutside.find(c) != std::string::npos)
            return std::nullopt;
        inArgument = true;
        current += c;
    }
    if (inArgument)
        argv.push_back(current);
    for (auto& arg : argv) {
        const auto undone = UndoFieldCodes(arg);
        if (!undone)
            return std::nullopt;
        arg = *undone;
    }
    return argv;
}

std::optional<std::string> DesktopEntryValue(const std::string& text, const std::string& key) {
    std::istringstream in(text);
    std::string line;
    bool inGroup = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.front() == '[') {
            // A different header ends the group, so a key of the same name in a later group is not
            // found. The whole line must match, and a trailing blank or carriage return already
            // makes it another group.
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        if (inGroup && line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> ParseSystemdExec(const std::string& value) {
    std::vector<std::string> argv;
    std::string current;
    bool inArgument = false, quoted = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\') {
            // The next character is taken as it is, in or out of quotes, so a backslash before n
            // gives the letter n and not a line break.
            if (++i == value.size())
                return std::nullopt;
            current += value[i];
            inArgument = true;
        } else if (c == '"') {
            // Quotes may open and close in the middle of an argument here: a"b c"d is the single
            // argument ab cd.
            quoted = !quoted;
            inArgument = true;
        } else if (c == ' ' && !quoted) {
            if (inArgument)
                argv.push_back(current);
            current.clear();
            inArgument = false;
        } else if (c == '%') {
            if (i + 1 == value.size() || value[i + 1] != '%')
                return std::nullopt;
            current += '%';
            ++i;
            inArgument = true;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inArgument)
        argv.push_back(current);
    return argv;
}

} // namespace orvenda::test
