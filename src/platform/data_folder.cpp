#include "platform/data_folder.h"

#include "platform/ascii_text.h"
#include "platform/data_files.h"

#include <cctype>
#include <filesystem>
#include <iostream>
#include <pwd.h>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace orvenda {

namespace {

// text without spaces or control bytes at either end, which no folder's name is meant to have.
std::string Trimmed(const std::string& text) {
    static const std::string spaceAndControls = [] {
        std::string bytes;
        for (int c = 0; c <= ' '; ++c)
            bytes += char(c);
        return bytes;
    }();
    return std::string(AsciiTrimmed(text, spaceAndControls));
}

// linkAllowed: whether a symbolic link to a folder may stand for the folder.
void MakeFolderIfMissing(const std::filesystem::path& folder, bool linkAllowed) {
    std::error_code ec;
    if (!linkAllowed && std::filesystem::is_symlink(std::filesystem::symlink_status(folder, ec))) {
        // A cache folder is written into on every round: through a link that would be a folder
        // of the user's (a "1.jpg" of theirs overwritten). The link goes, not what it points to.
        std::filesystem::remove(folder, ec);
        if (ec)
            throw std::filesystem::filesystem_error("Cannot remove the link", folder, ec);
        std::cerr << "orvenda: " << folder.string()
                  << " was a symbolic link, not a folder; it is replaced by a folder (nothing is "
                     "written through it)\n";
    }
    if (std::filesystem::is_directory(folder, ec))
        return;
    if (!std::filesystem::create_directory(folder, ec) && ec)
        throw std::filesystem::filesystem_error("Cannot create folder", folder, ec);
    if (!std::filesystem::is_directory(folder, ec))
        throw std::filesystem::filesystem_error("Cannot create folder", folder,
                                                std::make_error_code(std::errc::not_a_directory));
}

} // namespace

HomeLookup PasswordDatabaseHome() {
    return [] {
        const passwd* pw = getpwuid(getuid());
        return (pw && pw->pw_dir) ? std::string(pw->pw_dir) : std::string();
    };
}

std::string UserDataFolder(const Environment& env, const HomeLookup& home) {
    std::string base;
    const std::string xdg = Lookup(env, "XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') {
        base = xdg;
    } else {
        const auto it = env.find("HOME");
        std::string homeDir = it != env.end() ? it->second : (home ? home() : std::string());
        if (it == env.end() && homeDir.empty())
            throw std::runtime_error(kDataFolderNotFound);
        homeDir = Trimmed(homeDir);
        if (homeDir.empty())
            throw std::runtime_error(kDataFolderEmpty);
        if (homeDir.back() != '/')
            homeDir += '/';
        base = homeDir + ".local/share";
    }
    base = Trimmed(base);
    if (base.empty())
        throw std::runtime_error(kDataFolderEmpty);
    if (base.back() != '/')
        base += '/';
    return base;
}

std::string ProgramDataFolder(const Environment& env, const HomeLookup& home) {
    return UserDataFolder(env, home) + kDataFolderName + "/";
}

void PrepareDataFolder(const std::string& dataFolder, const std::vector<int>& cacheFolders) {
    const std::filesystem::path root(dataFolder);
    // A new account may not have ~/.local/share yet; the base-directory rules say to create
    // it (owner only) rather than fail.
    const std::filesystem::path base = root.parent_path().parent_path();
    std::error_code ec;
    if (!base.empty() && !std::filesystem::is_directory(base, ec)) {
        std::filesystem::create_directories(base, ec);
        if (!ec)
            std::filesystem::permissions(base, std::filesystem::perms::owner_all, ec);
    }
    // The data folder itself may be a link the user made (to another disk); the cache folders
    // inside it are the program's own, never links.
    MakeFolderIfMissing(root, true);
    for (const int layout : cacheFolders)
        MakeFolderIfMissing(root / std::to_string(layout), false);
}

} // namespace orvenda
