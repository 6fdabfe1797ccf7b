#include "fakes/fake_refresh_ports.h"

#include "fakes/test_support.h"
#include "platform/file_lock.h"

#include <stdexcept>

namespace orvenda::test {

bool FakeRefreshView::LoadSlotPicture(int slot, const std::string& file) {
    if (ReadFile(file) == "undecodable")
        return false;
    shown[slot] = file;
    return true;
}

void EndDownload(const FakeLauncher::Started& s, DownloadOutcome outcome,
                 const std::optional<std::string>& body, long status, bool unchanged) {
    DownloadJob ended = s.job;
    ended.Outcome = outcome;
    ended.Status = status;
    ended.Unchanged = unchanged;
    if (body) {
        ended.File = ExclusiveFile::CreateForWriting(s.job.FileName);
        if (!ended.File || (!unchanged && !ended.File->Write(body->data(), body->size())))
            throw std::runtime_error("cannot write " + s.job.FileName);
    }
    s.done(ended);
    if (ended.File)
        ended.File->Close();
}

} // namespace orvenda::test
