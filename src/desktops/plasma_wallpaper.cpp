/*
 * Drives KDE Plasma's wallpaper by building small JavaScript texts, having the shell run them over
 * the session bus and parsing what they print. A script and the parser of its reply share one text
 * format, so both must change together. Set sends one script for an ordinary fill mode; for the
 * spanning style it first asks for the screens, writes one part of the picture for each, then
 * sends a script naming the parts. ReadCurrent asks the shell and turns to the appletsrc file only
 * when the reply is empty.
 */
#include "desktops/plasma_wallpaper.h"

#include "desktops/file_uri.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace orvenda {
namespace {

constexpr const char* kService = kPlasmaShellService;

// Blocks the calling thread until the shell answers or timeoutMs passes. A timeout comes back as
// an error message and not as an exception, so callers have to look at the type of the reply.
QDBusMessage DBusCall(const std::string& script, int timeoutMs) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kService), QStringLiteral("/PlasmaShell"),
        QStringLiteral("org.kde.PlasmaShell"), QStringLiteral("evaluateScript"));
    call << QString::fromUtf8(script.c_str());
    return QDBusConnection::sessionBus().call(call, QDBus::Block, timeoutMs);
}

std::string DBusRun(const std::string& script) {
    const QDBusMessage reply = DBusCall(script, 10000);
    // A shell that does not answer within the 10 seconds ends here too, so it throws just as a
    // refused script does.
    if (reply.type() == QDBusMessage::ErrorMessage)
        throw std::runtime_error("Plasma refused the wallpaper script: " +
                                 reply.errorMessage().toStdString());
    if (!reply.arguments().isEmpty())
        return reply.arguments().constFirst().toString().toStdString();
    // Empty text is a valid result: ReadCurrent takes it as the sign to read the file instead.
    return {};
}

// The shell is on the bus and has loaded its desktops: it takes its name early in its start,
// and a script run before its desktops exist changes nothing. A shell whose scripts print
// nothing cannot tell, and counts as ready.
bool DBusShellReady() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a connection there is no interface to ask, so these tests must stay in this order,
    // ahead of the script call.
    if (!bus.isConnected() || !bus.interface() ||
        !bus.interface()->isServiceRegistered(QString::fromLatin1(kService)).value())
        return false;
    const QDBusMessage reply = DBusCall("print(desktops().length);", 3000);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return false;
    const QString printed =
        reply.arguments().isEmpty() ? QString() : reply.arguments().constFirst().toString();
    // Text that is no number converts to 0 and counts as not ready, like a printed "0"; "2\n" is
    // trimmed to 2 and counts as ready.
    return printed.isEmpty() || printed.trimmed().toInt() > 0;
}

std::optional<CurrentWallpaper> FromImageAndFill(const std::string& image, std::string fill) {
    const std::string path = image.rfind("file://", 0) == 0 ? PathOfFileUri(image) : image;
    if (path.empty() || path.front() != '/')
        return std::nullopt;
    if (fill.empty())
        fill = "2"; // Plasma's default, preserve aspect and crop
    return CurrentWallpaper{path, fill};
}

// The text of a percent-encoded value as encodeURIComponent writes it, or nothing when the
// value holds a character that encoding never leaves.
std::optional<std::string> PercentDecoded(const std::string& value) {
    auto hex = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    auto kept = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               std::string_view("-_.!~*'()").find(c) != std::string_view::npos;
    };
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%') {
            // Both digits must lie inside the value: "%4" at its end is refused, "%2F" passes.
            if (i + 2 >= value.size() || !hex(value[i + 1]) || !hex(value[i + 2]))
                return std::nullopt;
            // Steps over the two digits just checked; the loop's own increment then moves past the
            // last one.
            i += 2;
        } else if (!kept(value[i])) {
            // A raw blank, '=' or line break lands here, so a reply with further text after the
            // expected line is refused rather than read as part of a value.
            return std::nullopt;
        }
    }
    return QByteArray::fromPercentEncoding(QByteArray::fromStdString(value)).toStdString();
}

} // namespace

std::string JsStringLiteral(const std::string& text) {
    const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    std::string out = "\"";
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u == '"' || u == '\\') {
            out += '\\';
            out += char(u);
        } else if (u >= 0x20 && u < 0x7f) {
            out += char(u);
        } else {
            // An escape takes six characters and the closing null, so 7 of the 8 bytes are used.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(u));
            out += buf;
        }
    }
    return out + "\"";
}

// fillMode goes into the script unquoted, as a number, which is why Set checks it with IsStyle
// first. In the script, currentConfigGroup must be set before writeConfig, since it selects the
// group the values go to.
std::string PlasmaSetScript(const std::string& file, const std::string& fillMode) {
    return "var image = " + JsStringLiteral(FileUriOf(file)) + ";\n" +
           "var fillMode = " + fillMode + ";\n" +
           "var all = desktops();\n"
           "for (var i = 0; i < all.length; i++) {\n"
           "    var d = all[i];\n"
           "    d.wallpaperPlugin = \"org.kde.image\";\n"
           "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
           "    d.writeConfig(\"Image\", image);\n"
           "    d.writeConfig(\"FillMode\", fillMode);\n"
           "}\n";
}

// Desktops with a negative screen number are on no screen and are left out. A screen holding
// several desktops is printed once for each; ParsePlasmaScreens drops the repeats.
std::string PlasmaScreensScript() {
    return "var out = \"\";\n"
           "var all = desktops();\n"
           "for (var i = 0; i < all.length; i++) {\n"
           "    var s = all[i].screen;\n"
           "    if (s < 0) continue;\n"
           "    var g = screenGeometry(s);\n"
           "    out += s + \" \" + g.x + \" \" + g.y + \" \" + g.width + \" \" + g.height + "
           "\"\\n\";\n"
           "}\n"
           "print(out);\n";
}

std::vector<NamedMonitor> ParsePlasmaScreens(const std::string& reply) {
    std::vector<NamedMonitor> screens;
    std::istringstream lines(reply);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty())
            continue;
        std::istringstream fields(line);
        int screen = -1;
        NamedMonitor m;
        std::string rest;
        // Reading one more word after the five numbers catches surplus text. "1 1920 0 1280 1024"
        // gives a 1280 by 1024 monitor at left 1920 named "screen1"; a sixth field, a negative
        // screen or an empty size throws.
        if (!(fields >> screen >> m.left >> m.top >> m.width >> m.height) || (fields >> rest) ||
            screen < 0 || m.width < 1 || m.height < 1)
            throw std::runtime_error("Plasma gave no screen geometry but \"" + line + "\"");
        m.name = "screen" + std::to_string(screen);
        // Repeats would mean cutting the same part twice, so the first line for a screen is kept.
        if (std::none_of(screens.begin(), screens.end(),
                         [&](const NamedMonitor& s) { return s.name == m.name; }))
            screens.push_back(m);
    }
    if (screens.empty())
        throw std::runtime_error("Plasma has no desktop on a screen");
    return screens;
}

// screens and parts are matched by index, and pairs stop at the shorter list. The names must be
// those ParsePlasmaScreens gives, as the number is taken from them.
std::string PlasmaSetPartsScript(const std::vector<NamedMonitor>& screens,
                                 const std::vector<std::string>& parts) {
    std::string script = "var parts = {};\n";
    // Skips the six letters of "screen": "screen1" yields parts[1]. A desktop whose screen has no
    // entry finds undefined in the script and keeps its wallpaper.
    for (std::size_t i = 0; i < screens.size() && i < parts.size(); ++i)
        script += "parts[" + screens[i].name.substr(6) +
                  "] = " + JsStringLiteral(FileUriOf(parts[i])) + ";\n";
    return script + "var all = desktops();\n"
                    "for (var i = 0; i < all.length; i++) {\n"
                    "    var d = all[i];\n"
                    "    if (parts[d.screen] === undefined) continue;\n"
                    "    d.wallpaperPlugin = \"org.kde.image\";\n"
                    "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
                    "    d.writeConfig(\"Image\", parts[d.screen]);\n"
                    "    d.writeConfig(\"FillMode\", 0);\n"
                    "}\n";
}

std::string PlasmaReadScript() {
    // One print() of one line whose values are percent-encoded: Plasma 5.27 joins the texts of
    // several print() calls with nothing between them, and a plain path may hold any
    // character, so only this form reads back unambiguously.
    return "var image = \"\", fill = \"\";\n"
           "var all = desktops();\n"
           "for (var i = 0; i < all.length; i++) {\n"
           "    var d = all[i];\n"
           "    if (d.wallpaperPlugin != \"org.kde.image\") continue;\n"
           "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
           "    var im = d.readConfig(\"Image\"), fm = d.readConfig(\"FillMode\");\n"
           "    image = im === undefined || im === null ? \"\" : String(im);\n"
           "    fill = fm === undefined || fm === null ? \"\" : String(fm);\n"
           "    break;\n"
           "}\n"
           "print(\"Image=\" + encodeURIComponent(image) + \" FillMode=\" + "
           "encodeURIComponent(fill) + \"\\n\");\n";
}

std::optional<CurrentWallpaper> ParsePlasmaReadReply(const std::string& reply) {
    std::string line = reply;
    // Only line breaks at the end are dropped; one in the middle stays and makes the decoding
    // fail.
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    static const std::string kImage = "Image=", kFill = " FillMode=";
    // The first match is the real separator, because an encoded value holds no raw blank or '='.
    // "Image=%2Fa.png FillMode=2" splits into "%2Fa.png" and "2".
    const auto fillAt = line.find(kFill);
    if (line.rfind(kImage, 0) != 0 || fillAt == std::string::npos)
        return std::nullopt;
    const auto image = PercentDecoded(line.substr(kImage.size(), fillAt - kImage.size()));
    const auto fill = PercentDecoded(line.substr(fillAt + kFill.size()));
    if (!image || !fill || image->empty())
        return std::nullopt;
    // An empty fill mode is let through, since FromImageAndFill replaces it with the default;
    // anything else must be one digit from 0 to 6, the range IsStyle accepts.
    if (!fill->empty() && !(fill->size() == 1 && (*fill)[0] >= '0' && (*fill)[0] <= '6'))
        return std::nullopt;
    return FromImageAndFill(*image, *fill);
}

// Scans the file line by line, remembering the group header it is under. A file that cannot be
// opened yields no lines, so image stays empty and the result is nothing.
std::optional<CurrentWallpaper> ReadPlasmaAppletsrc(const std::string& file) {
    std::ifstream in(file);
    std::string line, group, image, fill;
    std::string found; // the first containment group holding an image
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '[') {
            group = line;
            continue;
        }
        static const std::string kSuffix = "[Wallpaper][org.kde.image][General]";
        // Matches both ends and leaves the middle free, as in
        // "[Containments][7][Wallpaper][org.kde.image][General]", where the containment number
        // varies.
        const bool wallpaperGroup =
            group.rfind("[Containments][", 0) == 0 && group.size() > kSuffix.size() &&
            group.compare(group.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
        // Once an image is found, other groups are passed over, so a later desktop cannot
        // overwrite the first one's values.
        if (!wallpaperGroup || (!found.empty() && group != found))
            continue;
        if (line.rfind("Image=", 0) == 0) {
            image = line.substr(6);
            found = group;
        } else if (line.rfind("FillMode=", 0) == 0) {
            fill = line.substr(9);
        }
    }
    return FromImageAndFill(image, fill);
}

PlasmaWallpaper::PlasmaWallpaper(std::string appletsrc)
    : PlasmaWallpaper(DBusRun, DBusShellReady, std::move(appletsrc)) {}

// Takes the script call and the readiness test as functions, so the class itself never touches the
// bus.
PlasmaWallpaper::PlasmaWallpaper(ScriptRunner run, Probe available, std::string appletsrc)
    : run_(std::move(run)), available_(std::move(available)), appletsrc_(std::move(appletsrc)) {}

bool PlasmaWallpaper::IsStyle(const std::string& style) const {
    return style.size() == 1 && style[0] >= '0' && style[0] <= '6';
}

std::optional<CurrentWallpaper> PlasmaWallpaper::ReadCurrent() {
    // Shells whose script call returns no text at all are read from their file instead.
    const std::string reply = run_(PlasmaReadScript());
    if (reply.empty())
        return ReadPlasmaAppletsrc(appletsrc_);
    return ParsePlasmaReadReply(reply);
}

void PlasmaWallpaper::Set(const std::string& file, const std::string& style) {
    // The spanning style has to be handled before the IsStyle test, which accepts single digits
    // only and would refuse it.
    if (style == kSpanning) {
        const std::vector<NamedMonitor> screens = ParsePlasmaScreens(run_(PlasmaScreensScript()));
        const std::vector<std::string> parts = WriteMonitorParts(file, screens);
        // The parts are written before this script runs, because it names their files. If it
        // throws, parts_ keeps its earlier state.
        run_(PlasmaSetPartsScript(screens, parts));
        parts_.Replace(parts);
        return;
    }
    if (!IsStyle(style))
        throw std::runtime_error("\"" + style + "\" is not a Plasma fill mode");
    run_(PlasmaSetScript(file, style));
    // An ordinary picture uses no parts, so the list becomes empty, but only after the shell has
    // accepted the new wallpaper.
    parts_.Replace({});
}

} // namespace orvenda
