#include "wallpaper/wallpaper_setter.h"

#include "platform/file_io.h"
#include "settings/ini_file.h"

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace orvenda {
namespace fs = std::filesystem;

namespace {

// Copies source over target in one step (ReplaceFile). Throws std::system_error.
void CopyReplacing(const std::string& source, const std::string& target) {
    const FileDescriptor in = FileDescriptor::Open(source, O_RDONLY);
    if (!in)
        throw std::system_error(errno, std::generic_category(), "Cannot open " + source);
    ReplaceFile(target, [&in](int out) {
        std::vector<char> buffer(std::size_t(1) << 20);
        for (;;) {
            const std::int64_t got = ReadAll(in.Get(), buffer.data(), buffer.size());
            if (got <= 0)
                return got == 0;
            if (!WriteAll(out, buffer.data(), std::size_t(got)))
                return false;
        }
    });
}

} // namespace

WallpaperSetter::WallpaperSetter(const Settings& settings, std::unique_ptr<DesktopBackend> desktop)
    : settings_(settings), desktop_(std::move(desktop)) {}

bool WallpaperSetter::IsOwnFile(const std::string& file) const {
    const std::string& folder = settings_.DataFolder;
    auto same = [&](const std::string& own) {
        std::error_code ec;
        return file == own || fs::equivalent(file, own, ec);
    };
    if (same(ReadyFile()))
        return true;
    for (const char* name : kReadyAlternateNames)
        if (same(folder + name))
            return true;
    return false;
}

std::string WallpaperSetter::FreshNameForReady() {
    const std::string& folder = settings_.DataFolder;
    const std::string a = folder + kReadyAlternateNames[0];
    const std::string next = lastHanded_ == a ? folder + kReadyAlternateNames[1] : a;
    // The desktop does not show next: it may be replaced in two steps. A second name for the
    // same blocks costs nothing; only a file system without hard links gets a copy.
    ::unlink(next.c_str());
    if (::link(ReadyFile().c_str(), next.c_str()) != 0) {
        const int error = errno;
        if (error == ENOENT)
            throw std::system_error(error, std::generic_category(), "Cannot open " + ReadyFile());
        CopyReplacing(ReadyFile(), next);
    }
    return next;
}

void WallpaperSetter::RemoveNamesNotShown() {
    for (const char* name : kReadyAlternateNames) {
        const std::string file = settings_.DataFolder + name;
        if (file != lastHanded_)
            ::unlink(file.c_str());
    }
}

bool WallpaperSetter::Apply(const std::string& file, const std::string& darkFile,
                            const std::string& style) {
    try {
        const std::string handed = file == ReadyFile() ? FreshNameForReady() : file;
        // Each backend hands the change to the desktop itself, which redraws: there is no
        // separate reload request to make.
        if (darkFile.empty())
            desktop_->Set(handed, style);
        else
            desktop_->SetWithDark(handed, darkFile, style);
        lastHanded_ = handed;
        RemoveNamesNotShown();
        if (reporter_)
            reporter_->WallpaperTaken();
        return true;
    } catch (const std::exception& e) {
        // The reporter logs it itself.
        if (reporter_)
            reporter_->ReportWallpaperError(e.what());
        else
            std::cerr << "Wallpaper not changed: " << e.what() << '\n';
        return false;
    }
}

bool WallpaperSetter::SetWallpaper(const std::string& file, bool tile) {
    return Apply(file, {}, desktop_->StyleFor(tile));
}

void WallpaperSetter::KeepUserWallpaper() {
    std::optional<CurrentWallpaper> current;
    try {
        current = desktop_->ReadCurrent();
    } catch (const std::exception& e) {
        std::cerr << "Current wallpaper not readable: " << e.what() << '\n';
        return;
    }
    if (!current || current->file.empty())
        return;
    if (IsOwnFile(current->file)) {
        // Left behind by a run that was killed: the noted wallpaper stays, and the next copy
        // gets the other name so the desktop sees a change.
        lastHanded_ = current->file;
        return;
    }
    try {
        IniDocument doc = IniDocument::ReadForUpdate(SettingsFile());
        doc.Set(kSettingsSection, kUserWallpaperKey, current->file);
        // Written with every note, empty too, so that a dark picture noted by an earlier run
        // never pairs with another light one. One of our own files there is a leftover.
        const bool ownDark = !current->darkFile.empty() && IsOwnFile(current->darkFile);
        doc.Set(kSettingsSection, kUserWallpaperDarkKey, ownDark ? "" : current->darkFile);
        doc.Set(kSettingsSection, kUserWallpaperModeKey, desktop_->Id() + ":" + current->style);
        doc.Save(SettingsFile());
    } catch (const std::exception& e) {
        std::cerr << "User wallpaper not noted: " << e.what() << '\n';
    }
}

void WallpaperSetter::RestoreUserWallpaper() {
    const std::string file = ReadIniString(SettingsFile(), kSettingsSection, kUserWallpaperKey, "");
    if (file.empty())
        return;
    const std::string mode =
        ReadIniString(SettingsFile(), kSettingsSection, kUserWallpaperModeKey, "");
    const std::string darkFile =
        ReadIniString(SettingsFile(), kSettingsSection, kUserWallpaperDarkKey, "");
    const std::string prefix = desktop_->Id() + ":";
    std::string style = desktop_->StyleFor(true);
    if (mode.rfind(prefix, 0) == 0 && desktop_->IsStyle(mode.substr(prefix.size())))
        style = mode.substr(prefix.size());
    Apply(file, darkFile, style);
}

} // namespace orvenda
