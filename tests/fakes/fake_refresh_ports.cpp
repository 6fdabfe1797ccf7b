#include "fakes/fake_refresh_ports.h"

#include "fakes/test_support.h"

namespace orvenda::test {

bool FakeRefreshView::LoadSlotPicture(int slot, const std::string& file) {
    if (ReadFile(file) == "undecodable")
        return false;
    shown[slot] = file;
    return true;
}

} // namespace orvenda::test
