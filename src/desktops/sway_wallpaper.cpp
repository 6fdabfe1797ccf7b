/*
 * Sets sway's background through swaymsg and finds the current one by reading the configuration
 * text that swaymsg returns. Reading goes line by line: blocks are flattened, variables replaced,
 * the line split into words and each output background command kept, later ones replacing earlier
 * ones. Setting first turns the file into a path of plain characters, through a symbolic link
 * where needed, and then runs one command for all outputs. The spanning style instead asks for the
 * active outputs, has one part of the picture written for each and runs one command per output.
 */
#include "desktops/sway_wallpaper.h"

#include "platform/ascii_text.h"

#include "desktops/monitor_parts.h"

#include <QtCore/QJsonArray>

#include <QtCore/QByteArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace orvenda {
namespace {

// Kept in lower case: IsMode folds a configuration word before comparing, while IsStyle compares
// exactly.
constexpr const char* kModes[] = {"stretch", "fill", "fit", "center", "tile"};

bool IsMode(const std::string& word) {
    return std::find(std::begin(kModes), std::end(kModes), AsciiLower(word)) != std::end(kModes);
}

// "#RRGGBB" or "#RRGGBBAA".
bool IsColour(const std::string& word) {
    return (word.size() == 7 || word.size() == 9) && word[0] == '#' &&
           word.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
}

// sway's split of a command into words: blanks separate them, except inside double or single
// quotes, which are removed; a backslash inside double quotes keeps the next character.
std::vector<std::string> SplitWords(const std::string& line) {
    // Quotes may start inside a word, so a"b c"d is the single word ab cd.
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            else if (c == '\\' && quote == '"' && i + 1 < line.size())
                word += line[++i];
            else
                word += c;
        } else if (c == ' ' || c == '\t') {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            // Set before the quote is looked at, so an empty pair of quotes still yields a word,
            // an empty one.
            inWord = true;
            if (c == '"' || c == '\'')
                quote = c;
            else
                word += c;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

// Replaces every "$name" set so far, longest names first, as sway does.
std::string WithVariables(std::string line, const std::map<std::string, std::string>& vars) {
    // Trying longer names first keeps $bg from taking the start of $bgfile when both are set. The
    // sort is needed because the map orders names by their characters.
    std::vector<std::pair<std::string, std::string>> byLength(vars.begin(), vars.end());
    std::stable_sort(byLength.begin(), byLength.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (std::size_t at = line.find('$'); at != std::string::npos; at = line.find('$', at + 1)) {
        for (const auto& [name, value] : byLength)
            if (line.compare(at, name.size(), name) == 0) {
                line.replace(at, name.size(), value);
                // Continues after the inserted value, so a '$' in it is not expanded again. With
                // an empty value this steps back by one, and the search's at + 1 lands on the same
                // position, where the next text now stands.
                at += value.size() - 1;
                break;
            }
    }
    return line;
}

// The file of a bg command with "~" and $HOME expanded; empty when it stays relative.
std::string ExpandedFile(std::string file, const std::string& home) {
    for (const char* prefix : {"~", "$HOME", "${HOME}"}) {
        const std::string p = prefix;
        // The prefix must be the whole path or be followed by '/': "~/a.png" is expanded, while
        // "~bob/a.png" is not and, being relative, ends as an empty string.
        if (file.compare(0, p.size(), p) == 0 &&
            (file.size() == p.size() || file[p.size()] == '/')) {
            file = home + file.substr(p.size());
            break;
        }
    }
    return !file.empty() && file.front() == '/' ? file : std::string();
}

// The background of one "output NAME ... bg ..." command: a picture, or nothing for a solid
// colour. Not an output background command at all: false.
bool OutputBackground(const std::vector<std::string>& words, const std::string& home,
                      std::string& output, std::optional<CurrentWallpaper>& background) {
    if (words.size() < 4 || AsciiLower(words[0]) != "output")
        return false;
    std::size_t bg = 2;
    while (bg < words.size() && AsciiLower(words[bg]) != "bg" &&
           AsciiLower(words[bg]) != "background")
        ++bg;
    // When no bg word was found, bg equals the word count, and the min keeps the start within the
    // list; args is then empty and the command is refused below.
    const std::vector<std::string> args(
        words.begin() + std::ptrdiff_t(std::min(bg + 1, words.size())), words.end());
    if (args.size() >= 2 && IsColour(args[0]) && AsciiLower(args[1]) == "solid_color") {
        output = words[1];
        // A solid colour is reported as a background without a picture, so that it can replace a
        // picture set by an earlier line.
        background.reset();
        return true;
    }
    // As sway does: the words before the first mode make up the file.
    const auto mode = std::find_if(args.begin(), args.end(), IsMode);
    // A command without a mode, or with no word before it, names no picture.
    if (mode == args.end() || mode == args.begin())
        return false;
    std::string file;
    // An unquoted path with a blank was split, so it is joined again: "/a/my", "pic.png", "fill"
    // gives "/a/my pic.png".
    for (auto w = args.begin(); w != mode; ++w)
        file += (file.empty() ? "" : " ") + *w;
    file = ExpandedFile(file, home);
    output = words[1];
    if (file.empty()) {
        background.reset();
        return true;
    }
    std::string style = AsciiLower(*mode);
    // The colour after the mode is kept in the style, as in "fill #102030", the form that IsStyle
    // and Arguments take apart again.
    if (mode + 1 != args.end() && IsColour(*(mode + 1)))
        style += " " + *(mode + 1);
    background = CurrentWallpaper{file, style};
    return true;
}

} // namespace

// The value of the last "*" command wins over single outputs, even those set later; without a
// picture for "*", the last output command decides. A line counts only with the variables set
// above it, so the order of the lines matters.
std::optional<CurrentWallpaper> SwayConfigBackground(const std::string& config,
                                                     const std::string& home) {
    std::map<std::string, std::string> vars;
    std::vector<std::string> blocks; // the prefixes of the open "{ ... }" blocks
    std::optional<CurrentWallpaper> forAll, forAny;
    std::size_t start = 0;
    while (start < config.size()) {
        auto end = config.find('\n', start);
        if (end == std::string::npos)
            end = config.size();
        std::string line(
            AsciiTrimmed(std::string_view(config).substr(start, end - start), " \t\r"));
        start = end + 1;
        // Skipping empty lines also makes the later calls of front() and back() valid.
        if (line.empty() || line.front() == '#')
            continue;
        if (line == "}") {
            if (!blocks.empty())
                blocks.pop_back();
            continue;
        }
        // Puts the block's prefix before the line: inside "output DP-1 {", the line "bg /a.png
        // fill" becomes "output DP-1 bg /a.png fill". As this happens before the test for '{', the
        // prefix of a nested block already includes the outer ones.
        if (!blocks.empty())
            line = blocks.back() + " " + line;
        if (line.back() == '{') {
            blocks.emplace_back(
                AsciiTrimmed(std::string_view(line).substr(0, line.size() - 1), " \t\r"));
            continue;
        }
        // Split before variables are replaced, as the name after "set" must stay a name even when
        // it already has a value.
        const auto words = SplitWords(line);
        if (words.size() >= 3 && AsciiLower(words[0]) == "set" && words[1].size() > 1 &&
            words[1].front() == '$') {
            // The value is the words after the name, unquoted and joined by one blank.
            std::string value;
            for (std::size_t w = 2; w < words.size(); ++w)
                value += (w > 2 ? " " : "") + words[w];
            // Expanded at the time of setting, so a later change of a variable used in the value
            // does not alter this one.
            vars[words[1]] = WithVariables(value, vars);
            continue;
        }
        std::string output;
        std::optional<CurrentWallpaper> background;
        if (!OutputBackground(SplitWords(WithVariables(line, vars)), home, output, background))
            continue;
        // Assigned even when background is empty, so a later solid colour clears an earlier
        // picture.
        forAny = background;
        if (output == "*")
            forAll = background;
    }
    return forAll ? forAll : forAny;
}

SwayWallpaper::SwayWallpaper(bool swaySocket, std::string linkFolder, std::string home,
                             ProgramRunner run, ProgramOutput output, ProgramFinder find)
    : swaySocket_(swaySocket), linkFolder_(std::move(linkFolder)), home_(std::move(home)),
      run_(std::move(run)), output_(std::move(output)), find_(std::move(find)) {}

bool SwayWallpaper::IsStyle(const std::string& style) const {
    if (style == kSpanning)
        return true;
    const auto blank = style.find(' ');
    const std::string mode = style.substr(0, blank);
    // Accepts a mode alone or a mode, one blank and a colour; a trailing blank leaves an empty
    // colour and is refused.
    return std::find(std::begin(kModes), std::end(kModes), mode) != std::end(kModes) &&
           (blank == std::string::npos || IsColour(style.substr(blank + 1)));
}

std::optional<CurrentWallpaper> SwayWallpaper::ReadCurrent() {
    const auto reply = output_("swaymsg", {"-r", "-t", "get_config"});
    // A failed call is parsed as empty text, which is no JSON object, so it ends in the same
    // exception as an unusable reply.
    const QJsonDocument json =
        QJsonDocument::fromJson(reply ? QByteArray::fromStdString(*reply) : QByteArray());
    if (!json.isObject() || !json.object().value(QStringLiteral("config")).isString())
        throw std::runtime_error("swaymsg -t get_config gave no configuration");
    return SwayConfigBackground(
        json.object().value(QStringLiteral("config")).toString().toStdString(), home_);
}

// Allows only characters that mean nothing to sway's command parser. swaymsg joins its arguments
// into one command that sway splits again, so a blank or quote in a path would change the command.
bool SwayWallpaper::IsPlainPath(const std::string& path) {
    if (path.size() < 2 || path.front() != '/')
        return false;
    for (const unsigned char c : path)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '/' || c == '.' || c == '_' || c == '-'))
            return false;
    return true;
}

// The mode and its colour become separate arguments: "fit #000000" gives "fit" and "#000000".
// plainPath must have passed IsPlainPath or come from PlainPathFor.
std::vector<std::string> SwayWallpaper::Arguments(const std::string& plainPath,
                                                  const std::string& style) {
    std::vector<std::string> args{"output", "*", "bg", plainPath};
    const auto blank = style.find(' ');
    args.push_back(style.substr(0, blank));
    if (blank != std::string::npos)
        args.push_back(style.substr(blank + 1));
    return args;
}

// Returns a plain path as it is; for others it makes a link in linkFolder_ named after a hash of
// the path, so the same file gets the same link name again within a run.
std::string SwayWallpaper::PlainPathFor(const std::string& file) const {
    if (IsPlainPath(file))
        return file;
    if (file.empty() || file.front() != '/')
        throw std::runtime_error("Not an absolute path: \"" + file + "\"");
    namespace fs = std::filesystem;
    char name[40];
    std::snprintf(name, sizeof name, "wallpaper-%016zx", std::hash<std::string>{}(file));
    std::string ext = fs::path(file).extension().string();
    // The extension is kept only when it is plain itself; ".jpg" stays, one holding a blank is
    // dropped.
    const std::string link = linkFolder_ + "/" + name + (IsPlainPath("/" + ext) ? ext : "");
    // The link's characters depend on linkFolder_ too, so the full path is tested before anything
    // is created.
    if (!IsPlainPath(link))
        throw std::runtime_error("No plain name for the wallpaper in \"" + linkFolder_ + "\"");
    std::error_code ec;
    fs::create_directories(linkFolder_, ec);
    // Creating a link fails where the name already exists, so the old one goes first. Errors of
    // the first two steps need no test of their own: a missing folder or a leftover link makes the
    // last step fail.
    fs::remove(link, ec);
    fs::create_symlink(file, link, ec);
    if (ec)
        throw std::runtime_error("Cannot link \"" + link + "\": " + ec.message());
    return link;
}

void SwayWallpaper::Set(const std::string& file, const std::string& style) {
    if (!IsStyle(style))
        throw std::runtime_error("\"" + style + "\" is not a sway background mode");
    if (style == kSpanning) {
        SetSpanning(file);
        return;
    }
    const int code = run_("swaymsg", Arguments(PlainPathFor(file), style));
    if (code != 0)
        throw std::runtime_error("swaymsg output bg failed with exit code " + std::to_string(code));
    // Reached only after swaymsg succeeded; a failure leaves parts_ as it was.
    parts_.Replace({});
}

std::vector<SwayWallpaper::Output> SwayWallpaper::ActiveOutputs(const std::string& json) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        throw std::runtime_error("swaymsg -t get_outputs gave no list of outputs");
    std::vector<Output> outputs;
    for (const QJsonValue& value : doc.array()) {
        const QJsonObject o = value.toObject();
        // Outputs that are switched off are left out, so no part is cut for them.
        if (!o.value(QStringLiteral("active")).toBool())
            continue;
        const QJsonObject rect = o.value(QStringLiteral("rect")).toObject();
        const double scale = o.value(QStringLiteral("scale")).toDouble(1.0);
        auto device = [&](const char* key) {
            // sway gives rect in logical units, and the scale turns them into pixels: a width of
            // 1280 at scale 1.5 becomes 1920. A missing scale counts as 1.
            return static_cast<int>(std::lround(rect.value(QLatin1String(key)).toDouble() * scale));
        };
        outputs.push_back({o.value(QStringLiteral("name")).toString().toStdString(), device("x"),
                           device("y"), device("width"), device("height")});
    }
    if (outputs.empty())
        throw std::runtime_error("sway has no active output");
    return outputs;
}

// Parts and monitors are matched by index, so monitors must keep its order between writing the
// parts and the loop.
void SwayWallpaper::SetSpanning(const std::string& file) {
    const auto answer = output_("swaymsg", {"-t", "get_outputs", "-r"});
    if (!answer)
        throw std::runtime_error("swaymsg -t get_outputs failed");
    std::vector<NamedMonitor> monitors;
    for (const Output& o : ActiveOutputs(*answer))
        monitors.push_back({o.name, o.left, o.top, o.width, o.height});
    const std::vector<std::string> parts = WriteMonitorParts(file, monitors);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Each part goes through PlainPathFor as well, because its path may hold characters that
        // sway would split or interpret.
        const int code =
            run_("swaymsg", {"output", monitors[i].name, "bg", PlainPathFor(parts[i]), "stretch"});
        if (code != 0)
            throw std::runtime_error("swaymsg output bg failed with exit code " +
                                     std::to_string(code));
    }
    parts_.Replace(parts);
}

} // namespace orvenda
