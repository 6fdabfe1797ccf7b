#include "desktops/wallpaper_setter.h"

#include "desktops/monitor_parts.h"
#include "desktops/wallpaper_log.h"
#include "platform/file_io.h"
#include "platform/terminal_text.h"
#include "settings/user_wallpaper.h"

#include <cerrno>
#include <filesystem>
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
    RegularFile file = OpenRegularFile(source);
    if (!file.fd)
        throw std::runtime_error("Cannot open " + source + ": " + file.problem);
    const FileDescriptor in = std::move(file.fd);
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

// Whether file is named as a composition of this program in a data folder of its own, any
// user's: another copy (another XDG_DATA_HOME on the same display) may be showing its own, and
// noting that would later "restore" a file that copy has deleted.
bool IsProgramComposition(const std::string& file) {
    const fs::path path = fs::path(file).lexically_normal();
    if (path.parent_path().filename() != kDataFolderName)
        return false;
    const std::string folder = path.parent_path().string() + "/";
    const std::string name = path.string();
    for (const char* own : {kReadyBitmapName, kReadyAlternateNames[0], kReadyAlternateNames[1]})
        if (name == folder + own || IsMonitorPartOf(name, folder + own))
            return true;
    return false;
}

} // namespace

WallpaperSetter::WallpaperSetter(const Settings& settings, std::unique_ptr<DesktopBackend> desktop)
    : settings_(settings), desktop_(std::move(desktop)) {
    desktop_->SetOnChange([this] { DesktopChanged(); });
}

WallpaperSetter::~WallpaperSetter() {
    desktop_->SetOnChange({});
}

std::string WallpaperSetter::OwnFileShowing(const std::string& file) const {
    const std::string& folder = settings_.DataFolder;
    auto same = [&](const std::string& own) {
        std::error_code ec;
        return file == own || fs::equivalent(file, own, ec) || IsMonitorPartOf(file, own);
    };
    // The names handed first: "ready-a.bmp" is also named like a part of "ready.bmp".
    for (const char* name : kReadyAlternateNames)
        if (same(folder + name))
            return folder + name;
    return same(ReadyFile()) ? ReadyFile() : std::string();
}

std::string WallpaperSetter::FreshNameForReady() {
    const std::string& folder = settings_.DataFolder;
    const std::string a = folder + kReadyAlternateNames[0];
    const std::string next = lastHanded_ == a ? folder + kReadyAlternateNames[1] : a;
    // The desktop does not show next: it may be replaced in two steps. A second name for the
    // same blocks costs nothing; only a file system without hard links gets a copy.
    ::unlink(next.c_str());
    // A second name is only ever given to the bitmap itself, never to a link or FIFO standing
    // in its place (link(2) would name the link itself).
    const std::string kind = NotARegularFile(ReadyFile());
    if (!kind.empty())
        throw std::runtime_error(ReadyFile() + " is " + kind + ", not a file; it is not shown");
    if (::link(ReadyFile().c_str(), next.c_str()) != 0) {
        const int error = errno;
        if (error == ENOENT)
            throw std::system_error(error, std::generic_category(), "Cannot open " + ReadyFile());
        CopyReplacing(ReadyFile(), next);
    }
    if (!NotARegularFile(next).empty()) {
        ::unlink(next.c_str()); // swapped for something else meanwhile
        throw std::runtime_error(ReadyFile() + " changed while it was handed over");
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

std::string WallpaperSetter::Hand(const std::string& file, const std::string& darkFile,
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
        qCDebug(lcWallpaper, "set on the desktop (%s, %s): %s", desktop_->Id().c_str(),
                style.c_str(), EscapedForTerminal(handed).c_str());
        RemoveNamesNotShown();
        lastLogged_.clear();
        if (reporter_)
            reporter_->WallpaperTaken();
        return {};
    } catch (const std::exception& e) {
        const std::string what = e.what();
        return what.empty() ? "the desktop refused it" : what;
    }
}

void WallpaperSetter::Report(const std::string& error) {
    // The reporter logs it itself.
    if (reporter_) {
        reporter_->ReportWallpaperError(error);
    } else if (error != lastLogged_) {
        // A single round asks a refusing desktop twice; the same refusal is told once.
        qCWarning(lcWallpaper, "Wallpaper not changed: %s", EscapedForTerminal(error).c_str());
        lastLogged_ = error;
    }
}

bool WallpaperSetter::Apply(const std::string& file, const std::string& darkFile,
                            const std::string& style) {
    const std::string error = Hand(file, darkFile, style);
    if (!error.empty())
        Report(error);
    return error.empty();
}

bool WallpaperSetter::ApplyWanted() {
    if (desktop_->Starting()) {
        if (!toldWaiting_)
            qCInfo(lcWallpaper, "Waiting for the desktop to start before setting the wallpaper");
        toldWaiting_ = true;
        return false;
    }
    toldWaiting_ = false;
    const std::string id = desktop_->Id();
    if (id != notedFrom_)
        KeepUserWallpaper();
    std::string error = Hand(wanted_->file, {}, WantedStyle());
    if (error.empty())
        return true;
    // The desktop may have gone, or another may be there now: look again before telling.
    desktop_->ChooseAgain();
    if (desktop_->Starting()) {
        qCWarning(lcWallpaper, "Wallpaper not changed: %s; waiting for the desktop",
                  EscapedForTerminal(error).c_str());
        toldWaiting_ = true;
        return false;
    }
    if (desktop_->Id() != id) {
        KeepUserWallpaper();
        error = Hand(wanted_->file, {}, WantedStyle());
        if (error.empty())
            return true;
    }
    Report(error);
    return false;
}

std::string WallpaperSetter::WantedStyle() const {
    return wanted_->spanning ? desktop_->SpanningStyle() : desktop_->StyleFor(wanted_->tile);
}

bool WallpaperSetter::SetWallpaper(const std::string& file, bool tile) {
    wanted_ = Wanted{file, tile, false};
    return ApplyWanted();
}

void WallpaperSetter::DesktopChanged() {
    if (wanted_)
        ApplyWanted();
    if (afterChange_)
        afterChange_();
}

bool WallpaperSetter::SetSpanningWallpaper(const std::string& file) {
    wanted_ = Wanted{file, false, true};
    return ApplyWanted();
}

void WallpaperSetter::KeepUserWallpaper() {
    notedFrom_ = desktop_->Id();
    std::optional<CurrentWallpaper> current;
    try {
        current = desktop_->ReadCurrent();
    } catch (const std::exception& e) {
        qCWarning(lcWallpaper, "Current wallpaper not readable: %s",
                  EscapedForTerminal(e.what()).c_str());
        return;
    }
    if (!current || current->file.empty())
        return;
    if (const std::string own = OwnFileShowing(current->file); !own.empty()) {
        // Left behind by a run that was killed: the noted wallpaper stays, and the next copy
        // (and its parts) gets the other name so the desktop sees a change.
        lastHanded_ = own;
        return;
    }
    if (IsProgramComposition(current->file)) {
        qCWarning(lcWallpaper, "Not noted as the user's wallpaper: %s is another copy's",
                  EscapedForTerminal(current->file).c_str());
        return;
    }
    try {
        // The dark picture is written with every note, empty too, so that one noted by an
        // earlier run never pairs with another light one. One of our own files there is a
        // leftover.
        const bool ownDark =
            !current->darkFile.empty() &&
            (IsOwnFile(current->darkFile) || IsProgramComposition(current->darkFile));
        WriteUserWallpaper(settings_.DataFolder, {current->file, ownDark ? "" : current->darkFile,
                                                  desktop_->Id() + ":" + current->style});
    } catch (const std::exception& e) {
        qCWarning(lcWallpaper, "User wallpaper not noted: %s",
                  EscapedForTerminal(e.what()).c_str());
    }
}

RestoreOutcome WallpaperSetter::RestoreUserWallpaper() {
    if (desktop_->Starting()) {
        qCWarning(lcWallpaper, "Wallpaper not restored: the desktop has not started");
        return RestoreOutcome::NotRestored;
    }
    const UserWallpaper noted = ReadUserWallpaper(settings_.DataFolder);
    if (noted.file.empty())
        return RestoreOutcome::NothingNoted;
    const std::string& mode = noted.mode;
    const std::string prefix = desktop_->Id() + ":";
    std::string style = desktop_->StyleFor(true);
    if (mode.rfind(prefix, 0) == 0 && desktop_->IsStyle(mode.substr(prefix.size())))
        style = mode.substr(prefix.size());
    return Apply(noted.file, noted.darkFile, style) ? RestoreOutcome::Restored
                                                    : RestoreOutcome::NotRestored;
}

} // namespace orvenda
