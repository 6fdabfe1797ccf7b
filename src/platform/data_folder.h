#pragma once

#include "platform/environment.h"

#include <functional>
#include <string>
#include <vector>

namespace orvenda {

inline constexpr const char* kDataFolderNotFound = "Shell function SHGetSpecialFolderPath fails.";
inline constexpr const char* kDataFolderEmpty =
    "Shell function SHGetSpecialFolderPath return an empty string.";

// Where the user's home folder comes from when HOME is unset (the password database in the
// program; tests pass their own).
using HomeLookup = std::function<std::string()>;
HomeLookup PasswordDatabaseHome();

// The user's data folder by the XDG base-directory rules: $XDG_DATA_HOME when it is an
// absolute path, otherwise $HOME/.local/share. Throws std::runtime_error with
// kDataFolderNotFound when there is no home at all, kDataFolderEmpty when the folder found is
// blank. The result ends in '/'.
std::string UserDataFolder(const Environment& env, const HomeLookup& home);

// The program's own folder in it ("Orvenda"), ending in '/'. Throws as UserDataFolder.
std::string ProgramDataFolder(const Environment& env, const HomeLookup& home);

// Creates dataFolder and the picture cache's folder of each layout id in cacheFolders (named by
// the id), one level at a time, each only when missing. A missing base folder above dataFolder (the
// XDG data folder) is created first. Throws std::filesystem::filesystem_error when a folder cannot
// be made.
void PrepareDataFolder(const std::string& dataFolder, const std::vector<int>& cacheFolders);

} // namespace orvenda
