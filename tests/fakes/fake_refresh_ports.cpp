/*
 * Lets tests play the window, the composer and the download worker. The view's questions are
 * answered by replaying its event log, and the composer judges a file by its first characters
 * alone. Both ways of ending a download lead to the last EndDownload, which makes the temporary
 * file, runs the engine's completion and then lets the file go.
 */
#include "fakes/fake_refresh_ports.h"

#include "fakes/test_support.h"
#include "platform/file_lock.h"

#include <filesystem>
#include <stdexcept>

namespace orvenda::test {

std::vector<FakeRefreshView::Event> FakeRefreshView::Of(int layout, int slot) const {
    std::vector<Event> found;
    for (const Event& e : events)
        if (e.layout == layout && e.slot == slot)
            found.push_back(e);
    return found;
}

std::set<int> FakeRefreshView::Running(int layout) const {
    // Order matters: a start adds the slot, and any later event of another kind removes it.
    std::set<int> running;
    for (const Event& e : events) {
        if (e.layout != layout)
            continue;
        if (e.kind == Kind::RoundStarted || e.kind == Kind::PickStarted)
            running.insert(e.slot);
        else
            running.erase(e.slot);
    }
    return running;
}

bool FakeComposer::IsPicture(const std::string& file) {
    // Only the first character counts, so an empty file passes as a picture.
    return ReadFile(file).rfind('<', 0) != 0;
}

std::optional<double> FakeComposer::MeanBrightness(const std::string& file) {
    return ReadFile(file).rfind("dark", 0) == 0 ? 4.0 : 120.0;
}

void FakeLauncher::Started::Finish(DownloadOutcome outcome, long status, bool unchanged) const {
    // Read before EndDownload, which makes the file at this same path again.
    std::optional<std::string> body;
    std::error_code ec;
    if (outcome != DownloadOutcome::FileNotCreated &&
        std::filesystem::is_regular_file(request.TempFile, ec))
        body = ReadFile(request.TempFile);
    EndDownload(*this, outcome, body, status, unchanged);
}

void EndDownload(const FakeLauncher::Started& s, DownloadOutcome outcome,
                 const std::optional<std::string>& body, long status, bool unchanged) {
    DownloadResult result;
    result.outcome = outcome;
    result.status = status;
    result.unchanged = unchanged;
    EndDownload(s, std::move(result), body);
}

void EndDownload(const FakeLauncher::Started& s, DownloadResult result,
                 const std::optional<std::string>& body) {
    if (body) {
        result.file = ExclusiveFile::CreateForWriting(s.request.TempFile);
        if (!result.file || (!result.unchanged && !result.file->Write(body->data(), body->size())))
            throw std::runtime_error("cannot write " + s.request.TempFile);
    }
    // The completion runs while the file is still open, as with a real worker.
    s.done(s.request, result);
    if (result.file)
        result.file->Close();
}

} // namespace orvenda::test
