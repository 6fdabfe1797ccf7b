/*
 * Sets the sway background by running swaymsg through the injected runner. Set checks the mode,
 * has PlainPathFor turn the file into a path that survives sway's parsing, then passes the
 * Arguments vector to run_. Each step that fails throws, so swaymsg is not started with a bad mode
 * or path.
 */
#include "wallpaper/desktops/sway_wallpaper.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <system_error>

namespace orvenda {

SwayWallpaper::SwayWallpaper(bool swaySocket, std::string linkFolder, ProgramRunner run,
                             ProgramFinder find)
    : swaySocket_(swaySocket), linkFolder_(std::move(linkFolder)), run_(std::move(run)),
      find_(std::move(find)) {}

bool SwayWallpaper::IsStyle(const std::string& style) const {
    return style == "stretch" || style == "fill" || style == "fit" || style == "center" ||
           style == "tile";
}

bool SwayWallpaper::IsPlainPath(const std::string& path) {
    if (path.size() < 2 || path.front() != '/')
        return false;
    for (const unsigned char c : path)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '/' || c == '.' || c == '_' || c == '-'))
            return false;
    return true;
}

std::vector<std::string> SwayWallpaper::Arguments(const std::string& plainPath,
                                                  const std::string& style) {
    return {"output", "*", "bg", plainPath, style};
}

std::string SwayWallpaper::PlainPathFor(const std::string& file) const {
    if (IsPlainPath(file))
        return file;
    if (file.empty() || file.front() != '/')
        throw std::runtime_error("Not an absolute path: \"" + file + "\"");
    namespace fs = std::filesystem;
    char name[40];
    // Ten characters of prefix, 16 hex digits and the terminator take 27 of the 40 bytes. Hashing
    // the path gives one file the same link name on each call within a run.
    std::snprintf(name, sizeof name, "wallpaper-%016zx", std::hash<std::string>{}(file));
    std::string ext = fs::path(file).extension().string();
    // The slash lets IsPlainPath judge the extension alone: ".jpg" is kept, while ".my pic" or an
    // empty one adds nothing.
    const std::string link = linkFolder_ + "/" + name + (IsPlainPath("/" + ext) ? ext : "");
    if (!IsPlainPath(link))
        throw std::runtime_error("No plain name for the wallpaper in \"" + linkFolder_ + "\"");
    std::error_code ec;
    fs::create_directories(linkFolder_, ec);
    // create_symlink fails on an existing name, so an earlier link has to go first. Each call
    // overwrites ec, so the check below sees only the link's result; a folder that could not be
    // made shows up there too.
    fs::remove(link, ec);
    fs::create_symlink(file, link, ec);
    if (ec)
        throw std::runtime_error("Cannot link \"" + link + "\": " + ec.message());
    return link;
}

void SwayWallpaper::Set(const std::string& file, const std::string& style) {
    if (!IsStyle(style))
        throw std::runtime_error("\"" + style + "\" is not a sway background mode");
    const int code = run_("swaymsg", Arguments(PlainPathFor(file), style));
    if (code != 0)
        throw std::runtime_error("swaymsg output bg failed with exit code " + std::to_string(code));
}

} // namespace orvenda
