/*
 * Merges a user's INI text into the catalogue line by line and collects warnings for what it
 * refuses. A section head picks the target: a known row is changed in place through a pointer,
 * while an unknown number opens a pending record that joins the catalogue only when its section
 * ends with the required fields present. Each entry goes from key lookup to SetField, which checks
 * the value before storing it, so a refused line leaves the earlier value standing. Reading from a
 * file adds only the size limit and the messages for a file that cannot be read.
 */
#include "catalogue/webcam_addresses.h"

#include "catalogue/catalogue_reader.h"
#include "catalogue/ini_lines.h"
#include "catalogue/web_address.h"
#include "catalogue/webcam_keys.h"
#include "platform/ascii_text.h"
#include "platform/file_io.h"
#include "platform/terminal_text.h"

#include <algorithm>
#include <optional>

namespace orvenda {

namespace {

// A user's file longer than this is not a list of corrections.
constexpr std::size_t kMaxUserFileSize = 1024 * 1024;

using Field = WebcamKey;

// The key of kWebcamKeys a user's key names, in any letter case, when the user may set it.
const WebcamKeyRow* UserKeyNamed(const std::string& key) {
    // A key the user may not set gives null just like a misspelt one, so both are reported as
    // unknown.
    const std::string lower = AsciiLower(key);
    for (const WebcamKeyRow& row : kWebcamKeys)
        if (row.userMayCorrect && lower == AsciiLower(row.name))
            return &row;
    return nullptr;
}

// Sets one field of row from line; the warning's reason when the value is refused.
std::optional<std::string> SetField(WebcamRecord& row, Field field, const std::string& value) {
    const bool controls = HasControlByte(value);
    switch (field) {
    case Field::PictureUrl:
    case Field::Referer:
    case Field::Page: {
        // An empty PictureUrl goes on to IsWebAddress and is refused there, since a camera cannot
        // do without its picture address.
        const bool mayBeEmpty = field != Field::PictureUrl;
        if (!(mayBeEmpty && value.empty()) && !IsWebAddress(value))
            return "\"" + value + "\" is not an http or https address";
        (field == Field::PictureUrl ? row.PictureUrl
         : field == Field::Referer  ? row.RefererUrl
                                    : row.PageUrl) = value;
        return std::nullopt;
    }
    case Field::Categories: {
        std::string unknown;
        const auto set = ParseCategoryList(value, unknown);
        if (!set)
            return "unknown category \"" + unknown + "\"";
        // Replaces the whole set, and only after the entire list has parsed; one unknown name
        // leaves the old categories untouched.
        row.Categories = *set;
        return std::nullopt;
    }
    case Field::Place:
    case Field::Country:
    case Field::Operator:
        if (controls)
            return std::string("a control character in the value");
        // Operator may be emptied, which clears the one the row had.
        if (value.empty() && field != Field::Operator)
            return std::string("an empty place or country");
        (field == Field::Place     ? row.Name
         : field == Field::Country ? row.Country
                                   : row.Operator) = value;
        return std::nullopt;
    case Field::Latitude:
    case Field::Longitude: {
        const bool north = field == Field::Latitude;
        const double limit = north ? kMaxLatitude : kMaxLongitude;
        const auto degrees = ParseDegrees(value, limit);
        if (!degrees)
            return "\"" + value + "\" is not decimal degrees from -" + std::to_string(int(limit)) +
                   " to " + std::to_string(int(limit));
        (north ? row.Latitude : row.Longitude) = degrees;
        return std::nullopt;
    }
    case Field::Sources:
        if (controls)
            return std::string("a control character in the value");
        row.Sources = value;
        return std::nullopt;
    case Field::Source:
    case Field::Agent:
    case Field::Evidence:
    case Field::Note:
        // Leaving the switch here returns nullopt, which the caller takes as success though
        // nothing was stored; UserKeyNamed has to stop these keys beforehand.
        break; // the catalogue's own (userMayCorrect is false)
    }
    return std::nullopt;
}

// A camera the user adds, gathered until its section ends.
struct NewRow {
    WebcamRecord Row;
    int HeadLine = 0;
    // Set once a value has been accepted; a later refused line for the same key does not clear
    // them.
    bool HasPlace = false, HasCountry = false, HasPicture = false;
    int LatitudeLine = 0, LongitudeLine = 0; // where each was taken; 0 when not given
};

} // namespace

std::vector<std::string> ApplyUserWebcams(WebcamCatalogue& catalogue, const std::string& iniText) {
    std::vector<std::string> warnings;
    int skipped = 0;
    // Counts every warning but keeps the text of the first kMaxUserFileWarnings only; the surplus
    // feeds the closing line.
    auto warn = [&](int line, const std::string& why) {
        if (++skipped <= kMaxUserFileWarnings)
            warnings.push_back("line " + std::to_string(line) +
                               " skipped: " + EscapedForTerminal(why));
    };
    // Points into the catalogue's own rows, which Add may reallocate and sort again, so it must
    // not be used across finishAdded.
    WebcamRecord* mended = nullptr;
    std::optional<NewRow> added;
    bool inBadSection = false;
    auto finishAdded = [&] {
        // Runs at each section head and once at the end, so often there is no new camera waiting.
        if (!added)
            return;
        // Half a position places the camera nowhere: the lone value is dropped.
        if ((added->LatitudeLine == 0) != (added->LongitudeLine == 0)) {
            const bool lat = added->LatitudeLine != 0;
            warn(lat ? added->LatitudeLine : added->LongitudeLine,
                 std::string(lat ? "Latitude without Longitude" : "Longitude without Latitude") +
                     " in the new webcam [" + std::to_string(added->Row.Index) + "]");
            added->Row.Latitude.reset();
            added->Row.Longitude.reset();
        }
        // The number is still free here: Find returned null for it when the section opened, and
        // nothing has been added since.
        if (added->HasPlace && added->HasCountry && added->HasPicture)
            catalogue.Add(std::move(added->Row));
        else
            warn(added->HeadLine, "the new webcam [" + std::to_string(added->Row.Index) +
                                      "] needs Place, Country and PictureUrl");
        added.reset();
    };
    for (const IniLine& line : SplitIniLines(iniText)) {
        // A line that starts with '[' but did not read as a section still ends the previous one;
        // otherwise the entries below it would change the wrong camera.
        if (line.Type == IniLine::Kind::Section ||
            (line.Type == IniLine::Kind::Other && line.Text.front() == '[')) {
            // Must come before Find: a second section with the same number then mends the camera
            // just added instead of starting another, and the pointer is taken after the rows have
            // moved.
            finishAdded();
            mended = nullptr;
            const int row = line.Type == IniLine::Kind::Section ? RowNumberOf(line.Name) : -1;
            inBadSection = row < 0;
            if (inBadSection) {
                warn(line.Number, "\"" + line.Text + "\" is not a webcam row from 0 to " +
                                      std::to_string(kMaxWebcamRow));
            } else if (!(mended = catalogue.Find(row))) {
                added.emplace();
                added->Row.Index = row;
                added->HeadLine = line.Number;
            }
            continue;
        }
        if (inBadSection)
            continue; // its head was reported already
        // At most one of the two is set, and neither is before the first section, where an entry
        // has no row to go to.
        WebcamRecord* target = added ? &added->Row : mended;
        if (!target || line.Type != IniLine::Kind::Entry) {
            warn(line.Number, "\"" + line.Text + "\" is not \"key=value\" in a [<row>] section");
            continue;
        }
        const WebcamKeyRow* field = UserKeyNamed(line.Key);
        if (!field) {
            warn(line.Number, "unknown key \"" + line.Key + "\"");
            continue;
        }
        if (const auto refused = SetField(*target, field->key, line.Value)) {
            warn(line.Number, *refused);
            continue;
        }
        // Only a new camera has required fields to track; a mended row already has its own.
        if (added) {
            added->HasPlace |= field->key == Field::Place;
            added->HasCountry |= field->key == Field::Country;
            added->HasPicture |= field->key == Field::PictureUrl;
            if (field->key == Field::Latitude)
                added->LatitudeLine = line.Number;
            if (field->key == Field::Longitude)
                added->LongitudeLine = line.Number;
        }
    }
    // The last section has no following head to close it, so without this call a camera added
    // there would be lost.
    finishAdded();
    // With 13 warnings the list holds 10 texts and then "and 3 more lines skipped".
    if (skipped > kMaxUserFileWarnings)
        warnings.push_back("and " + std::to_string(skipped - kMaxUserFileWarnings) +
                           " more lines skipped");
    return warnings;
}

std::vector<std::string> ApplyUserWebcamsFile(WebcamCatalogue& catalogue, const std::string& file) {
    const FileText read = ReadRegularFile(file, kMaxUserFileSize);
    switch (read.refusal) {
    case FileRefusal::None:
        return ApplyUserWebcams(catalogue, *read.text);
    case FileRefusal::Missing:
        // Having no such file is the normal case for a user without corrections.
        return {};
    case FileRefusal::TooLarge:
        return {"the file is larger than " + std::to_string(kMaxUserFileSize / 1024 / 1024) +
                " MB, which no list of webcams is; it is not read"};
    case FileRefusal::NotAFile:
    case FileRefusal::Unreadable:
        break;
    }
    return {"the file " + read.problem + "; it is not read"};
}

} // namespace orvenda
