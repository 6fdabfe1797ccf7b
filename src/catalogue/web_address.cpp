#include "catalogue/web_address.h"

#include "platform/ascii_text.h"

#include <algorithm>
#include <cstring>

namespace orvenda {

bool IsWebAddress(const std::string& url) {
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; }))
        return false;
    const std::string lower = AsciiLower(url);
    for (const char* scheme : {"http://", "https://"}) {
        const std::size_t n = std::strlen(scheme);
        if (lower.rfind(scheme, 0) == 0 && lower.size() > n && lower[n] != '/')
            return true;
    }
    return false;
}

} // namespace orvenda
