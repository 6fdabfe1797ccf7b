#include "catalogue/webcam_health.h"

#include "catalogue/ini_lines.h"
#include "platform/file_io.h"

#include <chrono>
#include <ctime>

#include <fcntl.h>

namespace orvenda {

namespace {

// A record larger than this is not ours; it is read as empty.
constexpr std::size_t kMaxRecordSize = 1024 * 1024;

std::optional<std::int64_t> Number(const std::string& text) {
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

WallClock SystemWallClock() {
    return [] {
        return std::int64_t(std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count());
    };
}

WebcamHealth::WebcamHealth(std::string file, WallClock clock)
    : file_(std::move(file)), clock_(std::move(clock)) {}

void WebcamHealth::Load() {
    rows_.clear();
    changed_ = false;
    if (file_.empty())
        return;
    const FileDescriptor fd = FileDescriptor::Open(file_, O_RDONLY);
    if (!fd)
        return;
    std::string text(kMaxRecordSize + 1, '\0');
    const std::int64_t got = ReadAll(fd.Get(), text.data(), text.size());
    if (got < 0 || std::size_t(got) > kMaxRecordSize)
        return;
    text.resize(std::size_t(got));
    ReadText(text);
}

void WebcamHealth::ReadText(const std::string& text) {
    rows_.clear();
    CameraHealth* entry = nullptr;
    for (const IniLine& line : SplitIniLines(text)) {
        if (line.Type == IniLine::Kind::Section) {
            const int row = RowNumberOf(line.Name);
            entry = row < 0 ? nullptr : &rows_[row];
            continue;
        }
        if (!entry || line.Type != IniLine::Kind::Entry)
            continue;
        if (line.Key == "Url") {
            entry->PictureUrl = line.Value;
        } else if (line.Key == "Why") {
            entry->Why = line.Value;
        } else if (const auto value = Number(line.Value)) {
            if (line.Key == "LastPicture")
                entry->LastPicture = *value;
            else if (line.Key == "LastFailure")
                entry->LastFailure = *value;
            else if (line.Key == "FailingSince")
                entry->FailingSince = *value;
            else if (line.Key == "Failures")
                entry->Failures = int(std::min<std::int64_t>(*value, 1'000'000));
        }
    }
    // A row that lost its address to a broken line is of no use.
    std::erase_if(rows_, [](const auto& row) { return row.second.PictureUrl.empty(); });
}

std::string WebcamHealth::Text() const {
    std::string text = "# Orvenda's record of each webcam's latest downloads (times in seconds "
                       "since 1970)\n";
    for (const auto& [row, h] : rows_) {
        text += "\n[" + std::to_string(row) + "]\nUrl=" + h.PictureUrl +
                "\nLastPicture=" + std::to_string(h.LastPicture) +
                "\nLastFailure=" + std::to_string(h.LastFailure) +
                "\nFailingSince=" + std::to_string(h.FailingSince) +
                "\nFailures=" + std::to_string(h.Failures) + "\nWhy=" + h.Why + "\n";
    }
    return text;
}

void WebcamHealth::Save() {
    if (!changed_ || file_.empty())
        return;
    ReplaceFile(file_, Text());
    changed_ = false;
}

CameraHealth& WebcamHealth::Entry(int row, const std::string& url) {
    CameraHealth& entry = rows_[row];
    if (entry.PictureUrl != url) {
        entry = CameraHealth{};
        entry.PictureUrl = url;
    }
    changed_ = true;
    return entry;
}

void WebcamHealth::NotePicture(int row, const std::string& url) {
    CameraHealth& entry = Entry(row, url);
    entry.LastPicture = Now();
    entry.Failures = 0;
    entry.FailingSince = 0;
}

void WebcamHealth::NoteFailure(int row, const std::string& url, const std::string& why) {
    CameraHealth& entry = Entry(row, url);
    entry.LastFailure = Now();
    if (entry.Failures == 0)
        entry.FailingSince = entry.LastFailure;
    ++entry.Failures;
    // Kept to one line of the record.
    entry.Why.clear();
    for (const char c : why)
        entry.Why += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
}

const CameraHealth* WebcamHealth::Of(int row, const std::string& url) const {
    const auto found = rows_.find(row);
    return found == rows_.end() || found->second.PictureUrl != url ? nullptr : &found->second;
}

std::optional<std::int64_t> WebcamHealth::MarkedSince(int row, const std::string& url) const {
    const CameraHealth* h = Of(row, url);
    if (!h || h->Failures < kMarkAfterFailures || Now() - h->FailingSince < kMarkAfterSeconds)
        return std::nullopt;
    return h->LastPicture > 0 ? h->LastPicture : h->FailingSince;
}

std::set<int> WebcamHealth::MarkedRows(const WebcamCatalogue& catalogue) const {
    std::set<int> marked;
    for (const auto& [row, h] : rows_)
        if (catalogue.Has(row) && MarkedSince(row, catalogue.Row(row).PictureUrl))
            marked.insert(row);
    return marked;
}

std::string NoPictureSinceText(std::int64_t since) {
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t t = static_cast<std::time_t>(since);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return "no picture for a long time";
    return "no picture since " + std::to_string(local.tm_mday) + " " + kMonths[local.tm_mon];
}

} // namespace orvenda
