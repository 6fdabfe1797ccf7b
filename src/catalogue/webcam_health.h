// How each camera has fared: the time of its latest picture, of its latest failure, and how
// many downloads in a row have failed, kept in "webcam-health.ini" in the data folder. A
// camera that fails for long is marked, so that menus and tooltips say so and the arrows pass
// over it.
#pragma once

#include "catalogue/webcam_catalogue.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace orvenda {

// Seconds since the epoch; tests set their own.
using WallClock = std::function<std::int64_t()>;
WallClock SystemWallClock();

// A camera is marked after this many failures in a row that span at least kMarkAfterSeconds,
// without a picture in between.
inline constexpr int kMarkAfterFailures = 3;
inline constexpr std::int64_t kMarkAfterSeconds = 24 * 60 * 60;

struct CameraHealth {
    std::string PictureUrl;        // the address the record is about: a new address starts anew
    std::int64_t LastPicture = 0;  // 0: none yet
    std::int64_t LastFailure = 0;  // 0: none yet
    std::int64_t FailingSince = 0; // the first failure of the current run of failures
    int Failures = 0;              // failures in a row since the latest picture
    std::string Why;               // the latest failure in a few words ("HTTP 404", ...)
};

class WebcamHealth {
public:
    // file: where the record is kept; empty keeps it in memory only.
    explicit WebcamHealth(std::string file = {}, WallClock clock = SystemWallClock());

    // Reads the record from its file. A missing or unreadable file, or a broken line, loses
    // only what it held: the record is a help, never a reason to stop. Anything but a regular
    // file (a FIFO) is not opened, and is told on standard error.
    void Load();
    // When something was noted since the last save: under a lock every copy of the program
    // takes, reads the file again, puts the rows noted here over what it holds (another copy's
    // rows stay as that copy saved them) and replaces it in one step. Throws std::system_error
    // when it cannot be written.
    void Save();

    // The outcome of one download of a row's picture from address url.
    void NotePicture(int row, const std::string& url);
    void NoteFailure(int row, const std::string& url, const std::string& why);

    // What is known of row while it is fetched from url; null when nothing is.
    const CameraHealth* Of(int row, const std::string& url) const;
    // Since when the row has given no picture, while it is marked; nullopt while it is not.
    std::optional<std::int64_t> MarkedSince(int row, const std::string& url) const;
    // The marked rows of a catalogue.
    std::set<int> MarkedRows(const WebcamCatalogue& catalogue) const;

    std::int64_t Now() const { return clock_(); }

    // The record's text and its reading, for the file and the tests.
    std::string Text() const;
    void ReadText(const std::string& text);

private:
    CameraHealth& Entry(int row, const std::string& url);
    std::optional<std::string> ReadFile() const;
    static std::map<int, CameraHealth> RowsOf(const std::string& text);

    std::string file_;
    WallClock clock_;
    std::map<int, CameraHealth> rows_;
    std::set<int> changed_; // rows noted since the last save
};

// "no picture since 12 Dec", the mark of a camera that has given no picture since `since`
// (seconds since the epoch; the day in local time), in the user's language: the menus, the
// tooltips and the stand-ins' captions all say it so.
std::string NoPictureSinceText(std::int64_t since);

} // namespace orvenda
