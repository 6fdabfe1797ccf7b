/*
 * Downloads the picture of each row asked for, on several threads, and reports what came. Every
 * worker takes the next free row, fetches it into a shared scratch folder, decodes it very small
 * to prove it whole, and then reports under one lock. The pixel budget is shared too and limits
 * how much is decoded at once. After the workers are joined, the calling thread prints the summary
 * and derives the exit status from the counts.
 */
#include "session/check_webcams.h"

#include "engine/refresh_engine.h"

#include "composer/jpeg_decoder.h"
#include "composer/resample.h"
#include "platform/file_io.h"
#include "platform/terminal_text.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <fcntl.h>

namespace orvenda {

namespace fs = std::filesystem;

namespace {

// A folder of its own under the system's temporary folder, removed with its content.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "orvenda-check-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so pattern holds the real path
        // afterwards.
        if (!::mkdtemp(pattern.data()))
            throw std::system_error(errno, std::generic_category(), "Cannot make " + pattern);
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // Not copyable, since two owners would both remove the same folder.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The whole content of a regular file, or an empty string when it cannot be opened, which
// CheckPicture reports as "not a picture".
std::string ReadFileBytes(const fs::path& file) {
    const FileDescriptor fd = OpenRegularFile(file.string()).fd;
    std::string bytes;
    if (!fd)
        return bytes;
    char buffer[64 * 1024];
    for (;;) {
        const std::int64_t n = ReadAll(fd.Get(), buffer, sizeof buffer);
        if (n <= 0)
            break;
        bytes.append(buffer, std::size_t(n));
    }
    return bytes;
}

// The pixels of the pictures being decoded at once, bounded: a header of a few hundred bytes
// may claim 40 megapixels, and a progressive picture keeps all its coefficients while it
// decodes. A picture alone is always let through; others wait for room.
class PixelBudget {
public:
    explicit PixelBudget(std::int64_t limit) : limit_(limit) {}
    // Blocks until the pixels fit. With a limit of 40 and 30 in use, 10 go through and 20 wait; 50
    // go through only when nothing else is in use. Each Take needs a Give of the same amount, or
    // the others may wait for ever.
    void Take(std::int64_t pixels) {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return used_ == 0 || used_ + pixels <= limit_; });
        used_ += pixels;
    }
    void Give(std::int64_t pixels) {
        {
            std::lock_guard lock(mutex_);
            used_ -= pixels;
        }
        // All are woken because they wait for different amounts: the room may suit a small picture
        // and not a large one.
        room_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable room_;
    std::int64_t used_ = 0;
    const std::int64_t limit_;
};

// Whether the bytes are a picture the composer would show: the header within the limits, and
// the data decoding to its end. A reduced decode into a few pixels is enough for that, and
// costs a fraction of the whole picture.
void CheckPicture(const std::string& bytes, WebcamCheck& check, JpegDecoder& decoder,
                  Resampler& resampler, PixelBudget& budget) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (bytes.empty() || !decoder.ReadsHeader(data, bytes.size())) {
        // With no bytes the decoder is not asked, and as a worker reuses it from row to row, its
        // answers could only be about an earlier picture.
        check.tooLarge = !bytes.empty() && decoder.RefusedAsTooLarge();
        check.refusal = bytes.empty() ? "not a picture" : RefusalText(decoder);
        if (check.tooLarge) {
            check.width = decoder.HeaderWidth();
            check.height = decoder.HeaderHeight();
        }
        return;
    }
    const int width = decoder.HeaderWidth(), height = decoder.HeaderHeight();
    // Widened before multiplying, so a large claimed width and height cannot overflow an int.
    const std::int64_t pixels = std::int64_t(width) * height;
    constexpr int kSide = 8;
    // The 64 cells only give the decoder somewhere to write; nobody looks at them.
    std::array<Pixel, kSide * kSide> cells{};
    budget.Take(pixels);
    try {
        check.picture = decoder.DecodeReduced(data, bytes.size(), ScaleKernel::Nearest, resampler,
                                              ImageView{cells.data(), kSide, kSide, kSide});
    } catch (...) {
        // Given back on an exception too, or the pixels would stay counted and block other
        // workers.
        budget.Give(pixels);
        throw;
    }
    budget.Give(pixels);
    if (check.picture) {
        check.width = width;
        check.height = height;
    } else {
        check.refusal = RefusalText(decoder);
    }
}

// One row from request to verdict. The file is named after the row number, so workers on different
// rows never share one, and it is removed at once so that the folder does not fill up during a
// long run. A download that did not complete leaves picture false and refusal empty; its outcome
// tells the rest.
WebcamCheck CheckOne(int index, const WebcamCatalogue& catalogue, const HttpOptions& http,
                     const fs::path& folder, JpegDecoder& decoder, Resampler& resampler,
                     PixelBudget& budget) {
    WebcamCheck check;
    check.index = index;
    const fs::path file = folder / (std::to_string(index) + ".jpg");
    // Asked as a refresh asks, but always for the whole picture.
    DownloadRequest request = RequestForRow(catalogue.Row(index));
    request.TempFile = file.string();
    check.download = DownloadToFile(request, http);
    if (check.download.outcome == DownloadOutcome::Complete)
        CheckPicture(ReadFileBytes(file), check, decoder, resampler, budget);
    std::error_code ignored;
    fs::remove(file, ignored);
    return check;
}

// What the record notes of a check, as the refresh does; empty for a picture.
std::string FailureOf(const WebcamCheck& check) {
    if (check.download.outcome == DownloadOutcome::Complete)
        return check.picture           ? std::string()
               : check.refusal.empty() ? std::string("not a picture")
                                       : check.refusal;
    return DownloadFailureText(check.download);
}

} // namespace

// Keeps the order given and drops repeats: "3,17,3" gives 3 and 17, so no row is fetched twice.
std::optional<std::vector<int>> ParseWebcamIndexList(const std::string& text,
                                                     const WebcamCatalogue& catalogue) {
    std::vector<int> indices;
    if (text.empty()) {
        for (const WebcamRecord& row : catalogue.Rows())
            indices.push_back(row.Index);
        return indices;
    }
    // getline yields no empty item after a last comma, so "3," would otherwise pass as "3".
    if (text.back() == ',')
        return std::nullopt;
    std::stringstream items(text);
    for (std::string item; std::getline(items, item, ',');) {
        // At most three digits, so stoi sees 999 at the most and cannot throw; signs and spaces
        // are refused as well.
        if (item.empty() || item.size() > 3 ||
            !std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        const int index = std::stoi(item);
        if (!catalogue.Has(index))
            return std::nullopt;
        if (std::find(indices.begin(), indices.end(), index) == indices.end())
            indices.push_back(index);
    }
    if (indices.empty())
        return std::nullopt;
    return indices;
}

std::string WebcamCheckLine(const WebcamCheck& check, const std::string& caption) {
    // Pads the number to three columns, so rows 7, 42 and 118 line up.
    std::string line = (check.index < 10    ? "  "
                        : check.index < 100 ? " "
                                            : "") +
                       std::to_string(check.index) + "  " + caption + ": ";
    const DownloadResult& d = check.download;
    switch (d.outcome) {
    case DownloadOutcome::Complete:
        if (check.picture)
            return line + "picture " + std::to_string(check.width) + "x" +
                   std::to_string(check.height) + " (HTTP " + std::to_string(d.status) + ", " +
                   std::to_string(d.bytes) + " bytes)";
        // A specific reason is printed in place of the general words; the general case adds the
        // byte count, which helps to tell what was sent instead.
        if (!check.refusal.empty() && check.refusal != "not a picture")
            return line + check.refusal + " (HTTP " + std::to_string(d.status) + ")";
        return line + "not a picture (HTTP " + std::to_string(d.status) + ", " +
               std::to_string(d.bytes) + " bytes)";
    case DownloadOutcome::HttpStatus:
        // The target comes from the server, so it is escaped before it reaches the terminal.
        if (!d.redirect.empty())
            return line + "redirect to " + EscapedForTerminal(d.redirect) + " (HTTP " +
                   std::to_string(d.status) + ", not followed)";
        return line + "HTTP " + std::to_string(d.status);
    case DownloadOutcome::TimedOut:
        return line + "time-out (" + d.error + ")";
    case DownloadOutcome::TooLarge:
        return line + "too large (" + d.error + ")";
    case DownloadOutcome::CouldNotConnect:
        return line + "could not connect (" + d.error + ")";
    // These two share the closing line below the switch.
    case DownloadOutcome::FileNotCreated:
    case DownloadOutcome::Failed:
        break;
    }
    return line + "failed (" + EscapedForTerminal(d.error) + ")";
}

// Declared before the threads and outliving them, the folder, counters and budget can be captured
// by reference; the joins below must stay ahead of any return.
int CheckWebcams(const std::vector<int>& indices, const WebcamCatalogue& catalogue,
                 const WebcamCheckOptions& options, std::ostream& out, WebcamHealth* health) {
    ScratchFolder folder;
    std::atomic<std::size_t> next{0};
    std::size_t done = 0, pictures = 0;
    std::mutex endMutex; // one row's end at a time: its line, its note, the progress line
    PixelBudget budget(JpegLimits::kMaxPixels);
    const auto stopped = [&] { return options.http.stop && options.http.stop->load(); };
    auto work = [&] {
        // One decoder and one resampler for each worker, reused over its rows, so no thread
        // touches another's state.
        JpegDecoder decoder;
        Resampler resampler;
        // The atomic increment hands each position to exactly one worker. The stop is looked at
        // before each row, so a position taken after it is simply left undone.
        for (std::size_t i = next++; i < indices.size() && !stopped(); i = next++) {
            const WebcamCheck check = CheckOne(indices[i], catalogue, options.http, folder.path(),
                                               decoder, resampler, budget);
            std::lock_guard lock(endMutex);
            // A download cut short by the stop says nothing of the camera.
            if (stopped() && check.download.outcome != DownloadOutcome::Complete)
                return;
            // Wipes the progress line first, so the row's line does not land behind it when both
            // go to the same terminal.
            if (options.progress)
                *options.progress << "\r\033[K" << std::flush;
            out << WebcamCheckLine(check, catalogue.Caption(check.index)) << std::endl;
            ++done;
            pictures += check.picture;
            if (health) {
                // The note is made under the same lock, so health is changed by one worker at a
                // time.
                const std::string& url = catalogue.Row(check.index).PictureUrl;
                const std::string failure = FailureOf(check);
                if (failure.empty())
                    health->NotePicture(check.index, url);
                else
                    health->NoteFailure(check.index, url, failure);
            }
            if (options.progress)
                *options.progress << "checked " << done << " of " << indices.size() << std::flush;
        }
    };
    // No more threads than rows: 8 allowed and 3 rows give 3. The inner max keeps the upper bound
    // at 1 for an empty list, where the single worker finds nothing to do.
    const int workers = std::clamp(options.parallel, 1, std::max(1, int(indices.size())));
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w)
        threads.emplace_back(work);
    for (auto& t : threads)
        t.join();
    if (options.progress)
        *options.progress << "\r\033[K" << std::flush;

    // Only a stop leaves rows undone, so a lower count means interrupted. A stop that comes after
    // the last row was reported changes nothing.
    if (done < indices.size())
        out << "interrupted after " << done << " of " << indices.size() << " webcams: " << pictures
            << " gave a picture\n";
    else
        out << pictures << " of " << indices.size() << " webcams gave a picture\n";
    // Compared with all rows asked for, so an interrupted run returns 1 even if each finished row
    // gave a picture.
    return pictures == indices.size() ? 0 : 1;
}

} // namespace orvenda
