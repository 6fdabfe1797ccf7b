#include "fakes/fake_refresh_ports.h"

#include "fakes/test_support.h"

namespace orvenda::test {

bool FakeRefreshView::LoadSlotPicture(int slot, const std::string& file) {
    if (ReadFile(file) == "undecodable")
        return false;
    shown[slot] = file;
    return true;
}

bool FakeComposer::IsPicture(const std::string& file) {
    return ReadFile(file).rfind('<', 0) != 0;
}

} // namespace orvenda::test
