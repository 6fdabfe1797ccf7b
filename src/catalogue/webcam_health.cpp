#include "catalogue/webcam_health.h"

#include "catalogue/ini_lines.h"
#include "platform/file_io.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <iostream>

#include <fcntl.h>
#include <sys/file.h>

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

namespace {

// Takes the lock every copy of the program holds while it merges its news into the record, on
// the folder that holds it: the record itself is replaced by a rename on each save. Held until
// the descriptor goes; invalid when the folder cannot be opened (the save goes on unlocked).
FileDescriptor LockRecordFolder(const std::string& file) {
    std::string folder = std::filesystem::path(file).parent_path().string();
    FileDescriptor fd =
        FileDescriptor::Open(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    while (fd && ::flock(fd.Get(), LOCK_EX) != 0 && errno == EINTR) {
    }
    return fd;
}

} // namespace

std::optional<std::string> WebcamHealth::ReadFile() const {
    // Opened only when it is a regular file: a FIFO in its place would wait for a writer.
    FileText read = ReadRegularFile(file_, kMaxRecordSize);
    if (read.refusal == FileRefusal::NotAFile)
        std::cerr << "orvenda: " << file_ << " " << read.problem
                  << "; the record of the webcams starts anew\n";
    return std::move(read.text);
}

void WebcamHealth::Load() {
    rows_.clear();
    changed_.clear();
    if (file_.empty())
        return;
    if (const auto text = ReadFile())
        rows_ = RowsOf(*text);
}

void WebcamHealth::ReadText(const std::string& text) {
    rows_ = RowsOf(text);
}

std::map<int, CameraHealth> WebcamHealth::RowsOf(const std::string& text) {
    std::map<int, CameraHealth> rows;
    CameraHealth* entry = nullptr;
    for (const IniLine& line : SplitIniLines(text)) {
        if (line.Type == IniLine::Kind::Section) {
            const int row = RowNumberOf(line.Name);
            entry = row < 0 ? nullptr : &rows[row];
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
    std::erase_if(rows, [](const auto& row) { return row.second.PictureUrl.empty(); });
    return rows;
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
    if (changed_.empty() || file_.empty())
        return;
    // Another copy (a --check-webcams beside the tray) may have saved since this one read: its
    // rows are taken from the file, and only the rows noted here since are put over them.
    const FileDescriptor lock = LockRecordFolder(file_);
    std::map<int, CameraHealth> merged;
    if (const auto text = ReadFile())
        merged = RowsOf(*text);
    for (const int row : changed_)
        if (const auto ours = rows_.find(row); ours != rows_.end())
            merged[row] = ours->second;
    rows_ = std::move(merged);
    ReplaceFile(file_, Text());
    changed_.clear();
}

CameraHealth& WebcamHealth::Entry(int row, const std::string& url) {
    CameraHealth& entry = rows_[row];
    if (entry.PictureUrl != url) {
        entry = CameraHealth{};
        entry.PictureUrl = url;
    }
    changed_.insert(row);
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
    const QDate day = QDateTime::fromSecsSinceEpoch(since).date();
    //: The date in "no picture since 12 Dec": a QDate format, day and short month.
    const QString format = QCoreApplication::translate("WebcamMark", "d MMM");
    return QCoreApplication::translate("WebcamMark", "no picture since %1")
        .arg(QLocale().toString(day, format))
        .toStdString();
}

} // namespace orvenda
