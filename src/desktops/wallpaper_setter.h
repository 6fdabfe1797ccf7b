#pragma once

#include "desktops/desktop_backend.h"
#include "settings/settings.h"
#include "settings/user_wallpaper.h"
#include "wallpaper_ports/set_wallpaper_port.h"
#include "wallpaper_ports/wallpaper_error_port.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orvenda {

// What putting the user's wallpaper back did, for the end of a run to tell truthfully.
enum class RestoreOutcome {
    Restored,     // the noted wallpaper is on the desktop again
    NothingNoted, // nothing had been noted: the desktop keeps what it shows
    NotRestored,  // the desktop did not take it or was not there (logged)
};

// Makes files the desktop wallpaper, and notes and puts back the user's own wallpaper.
// Main thread only.
class WallpaperSetter : public SetWallpaperPort {
public:
    // settings: the program's settings record (its DataFolder is read at each call). The
    // desktop is first asked for when a wallpaper is first needed.
    WallpaperSetter(const Settings& settings, std::unique_ptr<DesktopBackend> desktop);
    ~WallpaperSetter() override;
    WallpaperSetter(const WallpaperSetter&) = delete;
    WallpaperSetter& operator=(const WallpaperSetter&) = delete;

    // Hears every failure and every success of SetWallpaper; not owned. Until one is given
    // (before the options window exists, and in --once) failures are only logged.
    void SetErrorReporter(WallpaperErrorReporter* reporter) { reporter_ = reporter; }

    // Makes file the wallpaper, tiled or stretched. DataFolder + "ready.bmp" is handed to the
    // desktop under a fresh name ("ready-a.bmp" and "ready-b.bmp" in turn), since desktops
    // keep showing a cached picture for a file rewritten under the same name; the name is a
    // hard link to it (a copy only where links are impossible), and the name shown before is
    // removed once the desktop has taken the new one. A failure goes to the reporter (which logs
    // it) and is not passed on; a success is told to it too. True when the desktop took the file.
    // Before the first file goes to a desktop, the user's wallpaper is noted from that very
    // desktop (KeepUserWallpaper), and again whenever another desktop takes over. While the
    // session's own desktop is still starting, false: the file is set once it is there (or,
    // when it does not come in time, on the next desktop found). A desktop that fails is looked
    // for again, and the file tried once on the one found instead.
    bool SetWallpaper(const std::string& file, bool tile) override;
    // As SetWallpaper, in the desktop's mode for one picture across every monitor.
    bool SetSpanningWallpaper(const std::string& file) override;

    // Whether the session's own desktop is still being waited for; asking is a first need.
    bool DesktopStarting() { return desktop_->Starting(); }
    // Runs after each change of desktop has been dealt with (see SetWallpaper).
    void SetAfterDesktopChange(std::function<void()> after) { afterChange_ = std::move(after); }

    // Notes the desktop's current wallpaper, its dark-style picture and its layout in
    // settings.ini, unless there is none or it is one of the program's own files. Shows
    // nothing.
    void KeepUserWallpaper();

    // Puts the noted wallpaper (and dark-style picture) back with its noted layout (tiled when
    // no layout was noted or the noted one belongs to another desktop). Nothing noted: nothing
    // happens.
    RestoreOutcome RestoreUserWallpaper();

    // The id of the desktop backend that sets the wallpaper ("none" when none was found).
    std::string DesktopInUse() const { return desktop_->Id(); }

    std::string ReadyFile() const { return ReadyBitmapPath(settings_.DataFolder); }
    // Whether file is one of the program's own: the composition, a name it was handed under, or
    // a part of one cut for a monitor.
    bool IsOwnFile(const std::string& file) const { return !OwnFileShowing(file).empty(); }

private:
    // The program's own file that file is, or is a monitor's part of; empty for another file.
    std::string OwnFileShowing(const std::string& file) const;
    // Hands file to the desktop in use; the failure's message, empty when it took the file.
    std::string Hand(const std::string& file, const std::string& darkFile,
                     const std::string& style);
    void Report(const std::string& error);
    // darkFile empty: file serves the dark style too. False when the desktop did not take it
    // (reported).
    bool Apply(const std::string& file, const std::string& darkFile, const std::string& style);
    std::string FreshNameForReady();
    void RemoveNamesNotShown();
    // Sets wanted_ on the desktop in use, noting the user's wallpaper there first.
    bool ApplyWanted();
    std::string WantedStyle() const;
    void DesktopChanged();

    struct Wanted {
        std::string file;
        bool tile = false;
        bool spanning = false; // one picture across every monitor
    };

    const Settings& settings_;
    std::unique_ptr<DesktopBackend> desktop_;
    WallpaperErrorReporter* reporter_ = nullptr;
    std::string lastHanded_;       // the file last given to the desktop
    std::optional<Wanted> wanted_; // the latest SetWallpaper or SetSpanningWallpaper
    std::string notedFrom_;        // the desktop the user's wallpaper was last noted from
    bool toldWaiting_ = false;
    std::string lastLogged_; // without a reporter: the failure logged last, not logged again
    std::function<void()> afterChange_;
};

} // namespace orvenda
